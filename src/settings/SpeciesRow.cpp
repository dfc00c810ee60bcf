// Layout of a species row; the picture is drawn scaled to fit its 54 × 37 box.
#include "settings/SpeciesRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "model/Configuration.h"
#include "settings/QtText.h"
#include "settings/StepButton.h"
#include "settings/Theme.h"

namespace ximo {

namespace {

// The species picture, fitted into 54 × 37 keeping its aspect ratio, centred, and drawn from the
// full-size image so it stays sharp on high-density screens.
class SpeciesPicture : public QWidget {
 public:
  // Lays out one species' row and turns clicks into step requests. The row keeps no count of its
  // own: a click only calls the step callback with the species and −1 or +1, and the number
  // changes when setCount() is called from outside, as SpeciesList::showCounts() does. The picture
  // is scaled at each paint, not when the row is built.
  SpeciesPicture(const QPixmap& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setFixedSize(54, 37);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 540 × 270 picture becomes 54 × 27 and is drawn 5 below the top, (37 − 27) / 2. Pictures
    // smaller than the box are enlarged.
    const QSizeF fitted = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                        fitted);
    painter.drawPixmap(target, picture_, QRectF(picture_.rect()));
  }

 private:
  QPixmap picture_;
};

}  // namespace

SpeciesRow::SpeciesRow(Species species, const QPixmap& picture,
                       std::function<void(Species, int)> step, QWidget* parent)
    : QWidget(parent), species_(species) {
  const QString raw = qtText(rawValue(species));
  const QString name = qtText(traits(species).name);
  const QString lane = qtText(traits(species).lane);
  setObjectName("row." + raw);
  setFixedHeight(height);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  // No space is reserved for an absent picture; the texts then start at the row's left edge.
  if (!picture.isNull()) {
    auto* image = new SpeciesPicture(picture, this);
    image->setObjectName("picture." + raw);
    row->addWidget(image, 0, Qt::AlignVCenter);
  }

  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  texts->addWidget(theme::textLabel(name, theme::uiFont(13, QFont::Medium), Qt::white, this));
  texts->addWidget(theme::textLabel(lane, theme::uiFont(10), theme::secondaryText(), this));
  row->addLayout(texts);
  // Takes up the spare width, so the buttons sit at the right edge and line up between rows
  // whatever the length of the name.
  row->addStretch(1);

  minus_ = new StepButton("minus", name + "减少", this);
  count_ = theme::textLabel({}, theme::uiFont(13), Qt::white, this);
  count_->setObjectName("count." + raw);
  count_->setAlignment(Qt::AlignCenter);
  // A fixed width keeps the minus button from shifting when the count goes from 9 to 10.
  count_->setFixedWidth(18);
  plus_ = new StepButton("plus", name + "增加", this);
  row->addWidget(minus_, 0, Qt::AlignVCenter);
  row->addWidget(count_, 0, Qt::AlignVCenter);
  row->addWidget(plus_, 0, Qt::AlignVCenter);

  // Each lambda holds its own copy of step, and naming the row as context ends the connection when
  // the row is deleted.
  connect(minus_, &QAbstractButton::clicked, this, [this, step] { step(species_, -1); });
  connect(plus_, &QAbstractButton::clicked, this, [this, step] { step(species_, +1); });
}

// The limits follow the count last shown: 0 disables minus and maximumCount disables plus, so a
// click cannot ask for a step past either end of the displayed value.
void SpeciesRow::setCount(std::int64_t count) {
  count_->setText(QString::number(count));
  minus_->setEnabled(count > 0);
  plus_->setEnabled(count < Configuration::maximumCount);
}

}  // namespace ximo
