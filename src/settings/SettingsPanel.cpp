// The panel window, its titlebar strip (close button) and its hairline border.
#include "settings/SettingsPanel.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "settings/SettingsView.h"
#include "settings/Theme.h"

namespace ximo {

namespace {

// The round close button at the strip's leading end: red while the panel is active, grey
// otherwise, with a cross while the pointer is on it.
class CloseButton : public QAbstractButton {
 public:
  explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(14, 14);
    setAccessibleName("关闭");
    setToolTip("关闭");
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool active = window()->isActiveWindow() || underMouse();
    QColor fill = active ? QColor::fromRgbF(0.93f, 0.37f, 0.35f) : QColor::fromRgbF(1, 1, 1, 0.2f);
    if (isDown()) fill = fill.darker(125);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    if (!underMouse()) return;
    painter.setPen(
        QPen(QColor::fromRgbF(0.3f, 0.02f, 0.02f, 0.85f), 1.3, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = disc.center();
    const qreal d = 2.6;
    painter.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    painter.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
  }

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::ActivationChange) update();
    QAbstractButton::changeEvent(event);
  }
};

// The strip above the view, with the close button at its leading end.
QWidget* makeTitlebar(QWidget* panel) {
  auto* titlebar = new QWidget(panel);
  titlebar->setFixedHeight(SettingsPanel::titlebarHeight);
  auto* close = new CloseButton(titlebar);
  close->move(10, (SettingsPanel::titlebarHeight - close->height()) / 2);
  QObject::connect(close, &QAbstractButton::clicked, panel, &QWidget::close);
  return titlebar;
}

// A hairline around the whole panel, over its children, so the dark window keeps an edge on a
// dark desktop. Lets every pointer event through.
class Border : public QWidget {
 public:
  explicit Border(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.09f), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

}  // namespace

SettingsPanel::SettingsPanel(AquariumStore& store, std::function<void(bool)> widthEditingChanged,
                             std::filesystem::path resourceDirectory,
                             const UnavailableSwitches& unavailable, QWidget* tank)
    : QWidget(tank, Qt::Tool | Qt::FramelessWindowHint), titlebar_(makeTitlebar(this)) {
  setWindowTitle("汐沫");
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_MacAlwaysShowToolWindow);  // stays shown when the application is inactive
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, theme::panelBackground());
  palette.setColor(QPalette::WindowText, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(titlebar_);
  view_ =
      new SettingsView(store, std::move(widthEditingChanged), std::move(resourceDirectory), this);
  view_->setUnavailable(unavailable);
  layout->addWidget(view_);
  adjustSize();

  auto* border = new Border(this);
  border->setGeometry(rect());
  border->raise();
}

void SettingsPanel::moveFrameTo(const QPointF& topLeft) {
  const QPoint target = topLeft.toPoint();
  if (frameGeometry().topLeft() != target) move(target);
}

void SettingsPanel::present() {
  // The window itself takes the keyboard, so activation focuses no control: their focus rings
  // then only ever appear when the user tabs to them.
  if (!focusWidget()) setFocus(Qt::OtherFocusReason);
  show();
  raise();
  activateWindow();
}

void SettingsPanel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace ximo
