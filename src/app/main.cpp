// The entry point: --help, --version and unknown options are answered at once; exactly
// "--verify <directory>" runs the headless verify run; "--screensaver" and "--background" run
// the tank as a screensaver and as the desktop background; anything else starts the tank window (or
// raises the tank that is already running).
#include <iostream>

#include <QApplication>
#include <QMessageBox>

#include "app/delegate/AppDelegate.h"
#include "app/delegate/ApplicationSetup.h"
#include "app/delegate/SoftwareFallback.h"
#include "app/modes/ModeLaunch.h"
#include "app/platform/DisplayConnection.h"
#include "app/platform/PlatformChoice.h"
#include "app/rules/CommandLine.h"
#include "app/session/SingleInstance.h"
#include "render/TankError.h"
#include "verify/Verify.h"

namespace {

bool isNoGpu(const std::exception& error) {
  const auto* tankError = dynamic_cast<const ximo::TankError*>(&error);
  return tankError && tankError->message() == ximo::tankMessage::noGpu;
}

// With `softwareRetry`, a display whose OpenGL is too old sets it and shows nothing, so that the
// software rasterizer can be tried; without, that failure is shown like any other.
int runTank(int argc, char** argv, bool* softwareRetry) {
  // Before anything else exists, the display included: a launch that loses the race hands over
  // and leaves. The lock names its owner by the application's name, the program's file name; the
  // application made below keeps the name.
  QCoreApplication::setApplicationName(QStringLiteral("ximo"));
  ximo::SingleInstance instance;
  const ximo::SingleInstance::Claim claim = instance.claim();
  if (claim == ximo::SingleInstance::Claim::heldByTank) {
    if (ximo::SingleInstance::raiseRunning()) return 0;
    std::cerr << "汐沫已在运行，但没有响应。\n";
    return 1;
  }
  if (claim == ximo::SingleInstance::Claim::unusable) {
    std::cerr << "汐沫：" << instance.problem().toStdString()
              << "，本次启动不检查鱼缸是否已在运行。\n";
  }

  if (!ximo::prepareDisplay(argc, argv)) {
    std::cerr << ximo::noDisplayMessage << '\n';
    return 1;
  }
  ximo::prepareApplication();
  QApplication application(argc, argv);
  ximo::setUpApplication(application);
  if (claim == ximo::SingleInstance::Claim::claimed && !instance.listen()) {
    std::cerr << "汐沫：" << instance.problem().toStdString() << "，再次启动无法唤出这个鱼缸。\n";
  }

  ximo::AppDelegate delegate;
  try {
    delegate.start();
  } catch (const std::exception& error) {
    if (softwareRetry && isNoGpu(error)) {
      *softwareRetry = true;
      return 1;
    }
    // On standard error too, for a tank started from a terminal or a session log.
    const QString message = ximo::failureMessage(error);
    std::cerr << message.toStdString() << '\n';
    QMessageBox::critical(nullptr, QStringLiteral("汐沫"), message);
    return 1;
  }
  if (ximo::drawsInSoftware()) std::cerr << ximo::softwareDrawingNotice << '\n';
  instance.onRaise([&delegate] { delegate.showTank(); });
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
  const ximo::Launch launch = ximo::chooseLaunch(std::vector<std::string>(argv, argv + argc));
  if (const auto status = ximo::answerCommandLine(launch, std::cout, std::cerr)) return *status;
  if (launch.mode == ximo::LaunchMode::verify) return ximo::runVerify(launch.argument);
  if (launch.mode == ximo::LaunchMode::screensaver) return ximo::runScreensaver(argc, argv);
  if (launch.mode == ximo::LaunchMode::background) return ximo::runBackground(argc, argv);
  // Qt takes its own options out of argv: the retry gets the arguments as given.
  const std::vector<std::string> arguments(argv, argv + argc);
  bool softwareRetry = false;
  const int status = runTank(argc, argv, ximo::drawsInSoftware() ? nullptr : &softwareRetry);
  if (!softwareRetry) return status;
  // The application and the instance lock are gone: the retry claims the instance afresh.
  ximo::relaunchInSoftware(arguments);
  // It could not be started: this launch shows the failure.
  return runTank(argc, argv, nullptr);
}
