// Building and refreshing the titlebar strip.
#include "app/chrome/TankButtonStrip.h"

#include <QHBoxLayout>

#include "app/chrome/ButtonPlate.h"

namespace ximo {

// These three exist before install() because refresh() and the accessors dereference them; the
// other two buttons are made in install().
TankButtonStrip::TankButtonStrip()
    : play_(new TitlebarButton), swimmer_(new TitlebarButton), pin_(new TitlebarButton) {}

TankButtonStrip::~TankButtonStrip() {
  if (view_) return;  // installed: the strip owns the buttons
  delete play_;
  delete swimmer_;
  delete pin_;
}

void TankButtonStrip::install(Titlebar& titlebar, const TankCommands& commands,
                              const AquariumStore& store) {
  auto* stack = new ButtonPlate;
  auto* layout = new QHBoxLayout(stack);
  layout->setContentsMargins(ButtonPlate::inset, 0, ButtonPlate::inset, 0);
  layout->setSpacing(spacing);

  auto* feed = new TitlebarButton;
  feed->configure("hand.tap", QStringLiteral("投喂"), false);
  feed->setText(QStringLiteral("投喂"));
  auto* settings = new TitlebarButton;
  settings->configure("slider.horizontal.3", QStringLiteral("鱼缸设置"), false);

  struct Entry {
    TitlebarButton* button;
    // A reference is enough here, as the table does not outlive this call; the connection below
    // takes a copy.
    const std::function<void()>& command;
    bool toggle;
  };
  const Entry entries[] = {
      {feed, commands.feedCenter, false},   {play_, commands.pause, false},
      {swimmer_, commands.swim, true},      {pin_, commands.pin, true},
      {settings, commands.settings, false},
  };
  for (const Entry& entry : entries) {
    // This has to come before refresh(), since setChecked() does nothing on a button that is not
    // checkable.
    entry.button->setCheckable(entry.toggle);
    entry.button->setFixedSize(entry.button == feed ? feedWidth : TitlebarButton::iconOnlyWidth,
                               TitlebarButton::fixedHeight);
    // The lambda holds its own copy of the command, so later changes to the caller's commands do
    // not reach the button.
    QObject::connect(entry.button, &QAbstractButton::clicked, entry.button,
                     [command = entry.command] { run(command); });
    // Adding to the layout makes the plate the button's parent, which then deletes it.
    layout->addWidget(entry.button, 0, Qt::AlignVCenter);
  }

  // Measured once all buttons are in: 56 for feed, four icon widths, four gaps of 2 and two insets
  // of 3, so 70 plus the icons.
  const QSize fitting = stack->sizeHint();
  view_ = new QWidget;
  view_->setFixedSize(fitting.width() + accessoryExtraWidth, fitting.height());
  stack->setParent(view_);
  stack->setGeometry(0, 0, fitting.width(), fitting.height());

  refresh(store);
  // Comes last because the titlebar places the view by its size at once; it also becomes the
  // view's parent.
  titlebar.setAccessory(view_);
}

void TankButtonStrip::refresh(const AquariumStore& store) {
  const Configuration& config = store.config();
  if (store.paused()) {
    play_->configure("play.fill", QStringLiteral("继续游动"), false);
  } else {
    play_->configure("pause.fill", QStringLiteral("暂停画面"), false);
  }
  // setChecked() does not emit clicked, so following the store here never sends a command back.
  swimmer_->setChecked(config.swimmer);
  pin_->setChecked(config.pinned);
  swimmer_->configure("figure.pool.swim", QStringLiteral("自由泳特效"), config.swimmer);
  pin_->configure("pin", QStringLiteral("保持置顶"), config.pinned);
}

}  // namespace ximo
