// Building the species rows of a group inside the scroll area, and the slim scroll indicator.
#include "settings/SpeciesList.h"

#include <QFile>
#include <QImageReader>
#include <QScrollBar>
#include <QVBoxLayout>

#include "settings/Divider.h"
#include "settings/QtText.h"
#include "settings/SpeciesRow.h"

namespace ximo {

namespace {

// Shows one fish group at a time as a scrolling column of rows. The constructor decodes every
// species' picture once and keeps it, so switching groups builds new row widgets without going
// back to the disk. showGroup() replaces the content widget and refills rows_, which showCounts()
// then walks. New rows have an empty count and both buttons enabled, so showCounts() has to follow
// each showGroup().
QPixmap readPicture(const std::filesystem::path& directory, Species species) {
  const std::filesystem::path file = directory / (std::string(rawValue(species)) + ".png");
  QImageReader reader(QFile::decodeName(QByteArray::fromStdString(file.string())));
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// A thin rounded thumb on a clear track, with no arrows.
constexpr const char* indicatorStyle = R"(
QScrollBar:vertical { background: transparent; width: 14px; margin: 0; }
QScrollBar::handle:vertical {
  background: rgba(255, 255, 255, 46); border-radius: 3px; min-height: 28px; margin: 2px 4px;
}
QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed {
  background: rgba(255, 255, 255, 82);
}
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)";

}  // namespace

SpeciesList::SpeciesList(const std::filesystem::path& resourceDirectory,
                         std::function<void(Species, int)> step, QWidget* parent)
    : QScrollArea(parent), step_(std::move(step)) {
  for (Species species : allSpecies) {
    // Indexed by the enum's value, so the values in allSpecies must stay below allSpecies.size().
    pictures_[std::size_t(species)] = readPicture(resourceDirectory, species);
  }
  setObjectName("speciesList");
  // 324 + 14 = 338 wide. The 14px in indicatorStyle equals the gutter; change both together or the
  // indicator covers the rows or leaves a gap.
  setFixedSize(rowWidth + gutter, height);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setStyleSheet(indicatorStyle);
  verticalScrollBar()->setSingleStep(SpeciesRow::height / 2);
  setWidgetResizable(false);
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
}

void SpeciesList::showGroup(FishGroup group) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // rows_ holds bare pointers to widgets the content owns; it is emptied before setWidget()
  // deletes the old ones.
  rows_.clear();
  for (Species species : allSpecies) {
    // The parameter hides the function of the same name, hence the qualifier.
    if (ximo::group(species) != group) continue;
    if (!rows_.empty()) column->addWidget(new Divider(0.45, content));
    auto* row = new SpeciesRow(species, pictures_[std::size_t(species)], step_, content);
    column->addWidget(row);
    rows_.emplace_back(species, row);
  }
  content->setFixedWidth(rowWidth);
  // The area does not resize its content, so the height is taken from the layout once the last row
  // is in. Five rows need at least 5 × 49 = 245, more than the 200 visible, and scroll.
  content->setFixedHeight(column->sizeHint().height());
  setWidget(content);                     // deletes the previous rows
  content->setAutoFillBackground(false);  // setWidget() turns it on; the panel's gradient shows
  verticalScrollBar()->setValue(0);
}

void SpeciesList::showCounts(const Configuration& config) {
  for (const auto& [species, row] : rows_) row->setCount(config.count(species));
}

}  // namespace ximo
