// The segmented control's track, its segment buttons and their painting.
#include "settings/SegmentedControl.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "settings/Theme.h"

namespace ximo {

namespace {

// One segment: checkable so that accessibility reports the selected one, but a click leaves the
// check state alone; the owner sets it from the model.
class Segment : public QAbstractButton {
 public:
  Segment(const QString& label, const SegmentedControl::Look& look, QWidget* parent)
      : QAbstractButton(parent), look_(look) {
    setText(label);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // The Ignored policy keeps a label's own width out of the row layout; with the equal stretch
    // given in SegmentedControl's constructor, long and short labels get equally wide segments.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  }

  // Measures with the heavier font of the selected state, so the label still fits once the segment
  // is selected. The 16 leaves 8 pixels on either side; the height is the track less its padding,
  // 26 - 2 * 2 = 22 for pickerLook().
  QSize sizeHint() const override {
    const QFontMetrics metrics(font(true));
    return {metrics.horizontalAdvance(text()) + 16, look_.height - 2 * look_.padding};
  }

 protected:
  // QAbstractButton calls this on a click, and its own version would toggle the check. clicked()
  // is still emitted, so the owner hears of the click and answers with setSelectedIndex().
  void nextCheckState() override {}

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    const bool selected = isChecked();
    QPainterPath shape;
    shape.addRoundedRect(area, look_.segmentRadius, look_.segmentRadius);
    // Selection is tested first, so pressing or hovering over the selected segment leaves its fill
    // as it is.
    if (selected) {
      painter.fillPath(shape, look_.selectedFill);
    } else if (isDown()) {
      painter.fillPath(shape, QColor::fromRgbF(1, 1, 1, 0.08f));
    } else if (underMouse()) {
      painter.fillPath(shape, QColor::fromRgbF(1, 1, 1, 0.045f));
    }
    painter.setFont(font(selected));
    painter.setPen(selected ? look_.selectedText : look_.text);
    painter.drawText(area, Qt::AlignCenter, text());
    if (hasFocus()) theme::paintFocusRing(painter, area, look_.segmentRadius);
  }

 private:
  QFont font(bool selected) const {
    return theme::uiFont(look_.fontSize, selected ? QFont::DemiBold : QFont::Medium);
  }

  SegmentedControl::Look look_;
};

}  // namespace

SegmentedControl::Look SegmentedControl::pickerLook() {
  QColor fill = theme::seaTint();
  fill.setAlphaF(0.22f);
  return {.height = 26,
          .padding = 2,
          .gap = 1,
          .trackRadius = 7,
          .segmentRadius = 5,
          .fontSize = 12,
          .selectedFill = fill,
          .selectedText = theme::seaTint(),
          .text = QColor::fromRgbF(1, 1, 1, 0.72f)};
}

SegmentedControl::Look SegmentedControl::backdropLook() {
  return {.height = 28,
          .padding = 2,
          .gap = 1,
          .trackRadius = 7,
          .segmentRadius = 5,
          .fontSize = 11,
          .selectedFill = theme::seaTint(),
          .selectedText = theme::selectedSegmentText(),
          .text = theme::labelWhite()};
}

SegmentedControl::SegmentedControl(const QStringList& labels, const Look& look, QWidget* parent)
    : QWidget(parent), look_(look) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(look.padding, look.padding, look.padding, look.padding);
  row->setSpacing(look.gap);
  for (int i = 0; i < labels.size(); ++i) {
    auto* segment = new Segment(labels[i], look, this);
    // The index is captured by value and equals the segment's position in segments_, which
    // setSelectedIndex() relies on.
    connect(segment, &QAbstractButton::clicked, this, [this, i] { emit segmentClicked(i); });
    row->addWidget(segment, 1);
    segments_.push_back(segment);
  }
  setFixedHeight(look.height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// An index out of range clears the selection: with three segments, 3 becomes -1 and all are
// unchecked. setChecked() does not emit clicked(), so setting the selection from the model sends
// no segmentClicked() back.
void SegmentedControl::setSelectedIndex(int index) {
  selected_ = (index >= 0 && index < count()) ? index : -1;
  for (int i = 0; i < count(); ++i) segments_[std::size_t(i)]->setChecked(i == selected_);
}

// Reserves the widest segment's width for each one, since the row makes them equal. Three
// segments, the widest 50, in pickerLook() give 3 * 50 + 2 * 1 + 2 * 2 = 156 by 26.
QSize SegmentedControl::sizeHint() const {
  int width = 0;
  for (const QAbstractButton* segment : segments_)
    width = std::max(width, segment->sizeHint().width());
  return {count() * width + (count() - 1) * look_.gap + 2 * look_.padding, look_.height};
}

void SegmentedControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath track;
  track.addRoundedRect(QRectF(rect()), look_.trackRadius, look_.trackRadius);
  painter.fillPath(track, theme::trackFill());
}

}  // namespace ximo
