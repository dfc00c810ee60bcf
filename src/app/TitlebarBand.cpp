// Layout and window moving of the tank's titlebar.
#include "app/TitlebarBand.h"

#include "app/WindowDragHandle.h"

namespace ximo {

// Each handler captures its own copy of the command, so the connections do not depend on the
// caller's commands object after construction.
TitlebarBand::TitlebarBand(const TankCommands& commands, QWidget* parent)
    : QWidget(parent), buttons_(new WindowButtons(this)), title_(new QLabel(this)) {
  setFixedHeight(bandHeight);
  new WindowDragHandle(this);
  connect(buttons_->button(WindowButton::Kind::close), &QAbstractButton::clicked, this,
          [command = commands.close] { run(command); });
  connect(buttons_->button(WindowButton::Kind::minimize), &QAbstractButton::clicked, this,
          [command = commands.hide] { run(command); });
  connect(buttons_->button(WindowButton::Kind::zoom), &QAbstractButton::clicked, this,
          [command = commands.toggleFullScreen] { run(command); });

  QFont font = title_->font();
  font.setPixelSize(13);
  font.setWeight(QFont::DemiBold);
  title_->setFont(font);
  title_->setStyleSheet(
      QStringLiteral("color: rgba(255, 255, 255, 217); background: transparent;"));
  title_->setAlignment(Qt::AlignCenter);
  // The label lies over the band; without this it would take the presses meant for dragging the
  // window.
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The accessory must not be null, and should have its size already, since the layout reads the
// current size and does not choose one.
void TitlebarBand::setAccessory(QWidget* accessory) {
  accessory_ = accessory;
  accessory_->setParent(this);
  // Changing a widget's parent hides it, so it has to be shown again.
  accessory_->show();
  layoutChildren();
}

void TitlebarBand::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutChildren();
}

void TitlebarBand::layoutChildren() {
  buttons_->move(8, (bandHeight - buttons_->height()) / 2);
  const QSize titleSize = title_->sizeHint();
  // Centred on the whole band, not on the space between lights and accessory: a 60 wide title in
  // an 800 wide band starts at 370.
  title_->setGeometry((width() - titleSize.width()) / 2, 0, titleSize.width(), bandHeight);
  if (accessory_) {
    const QSize size = accessory_->size();
    accessory_->move(width() - size.width(), (bandHeight - size.height()) / 2);
  }
}

}  // namespace ximo
