// Layout, menu button and window moving of the tank's titlebar.
#include "app/chrome/Titlebar.h"

#include <QMouseEvent>

#include "app/chrome/ButtonPlate.h"
#include "app/chrome/WindowDragHandle.h"

namespace ximo {

Titlebar::Titlebar(const TankCommands& commands, QWidget* parent)
    : QWidget(parent),
      openSettings_(commands.settings),
      buttons_(new WindowLights(this)),
      menuPlate_(new ButtonPlate(this)),
      menuButton_(new TitlebarButton(menuPlate_)),
      title_(new QLabel(this)) {
  setFixedHeight(barHeight);
  new WindowDragHandle(this);
  connect(buttons_->button(WindowLight::Kind::close), &QAbstractButton::clicked, this,
          [command = commands.close] { run(command); });
  connect(buttons_->button(WindowLight::Kind::minimize), &QAbstractButton::clicked, this,
          [command = commands.hide] { run(command); });
  connect(buttons_->button(WindowLight::Kind::zoom), &QAbstractButton::clicked, this,
          [command = commands.toggleFullScreen] { run(command); });

  // The plate is as tall as the strip's, with the strip's inset around one icon-only button.
  const int inset = ButtonPlate::inset;
  menuPlate_->setFixedSize(TitlebarButton::iconOnlyWidth + 2 * inset, TitlebarButton::fixedHeight);
  menuButton_->setFixedSize(TitlebarButton::iconOnlyWidth, TitlebarButton::fixedHeight);
  menuButton_->move(inset, 0);
  menuButton_->configure("line.3.horizontal", QStringLiteral("菜单"), false);
  menuButton_->setToolTip(QStringLiteral("菜单"));
  connect(menuButton_, &QAbstractButton::clicked, this, &Titlebar::popUpMenu);

  QFont font = title_->font();
  font.setPixelSize(13);
  font.setWeight(QFont::DemiBold);
  title_->setFont(font);
  title_->setStyleSheet(
      QStringLiteral("color: rgba(255, 255, 255, 217); background: transparent;"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Titlebar::setAccessory(QWidget* accessory) {
  accessory_ = accessory;
  accessory_->setParent(this);
  accessory_->show();
  layoutChildren();
}

void Titlebar::setMenu(QMenu* menu) {
  menu_ = menu;
}

void Titlebar::setTitle(const QString& title) {
  fullTitle_ = title;
  layoutChildren();
}

void Titlebar::popUpMenu() {
  if (menu_) menu_->popup(menuPlate_->mapToGlobal(QPoint(0, menuPlate_->height() + 2)));
}

void Titlebar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutChildren();
}

void Titlebar::mousePressEvent(QMouseEvent* event) {
  // The primary button's presses are the drag handle's; a secondary one opens the settings.
  if (event->button() == Qt::RightButton) return run(openSettings_);
  event->ignore();
}

void Titlebar::layoutChildren() {
  buttons_->move(8, (barHeight - buttons_->height()) / 2);
  menuPlate_->move(buttons_->geometry().right() + 1 + menuGap,
                   (barHeight - menuPlate_->height()) / 2);
  if (accessory_) {
    const QSize size = accessory_->size();
    accessory_->move(width() - size.width(), (barHeight - size.height()) / 2);
  }

  // Centred where there is room; otherwise as near the centre as the free span between the menu
  // button and the strip allows, elided when even that span is too narrow.
  const int spanLeft = menuPlate_->geometry().right() + 1 + titleGap;
  const int spanRight = (accessory_ ? accessory_->x() : width()) - titleGap;
  const int span = std::max(0, spanRight - spanLeft);
  const QFontMetrics metrics(title_->font());
  const QString text = metrics.elidedText(fullTitle_, Qt::ElideRight, span);
  title_->setText(text);
  const int titleWidth = std::min(metrics.horizontalAdvance(text), span);
  const int centred = (width() - titleWidth) / 2;
  const int left = std::clamp(centred, spanLeft, std::max(spanLeft, spanRight - titleWidth));
  title_->setGeometry(left, 0, titleWidth, barHeight);
}

}  // namespace ximo
