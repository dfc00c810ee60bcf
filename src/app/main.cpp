// The entry point: exactly "--verify <directory>" runs the headless verify run; anything else
// starts the tank window (or raises the tank that is already running).
#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <QStyleFactory>
#include <QSurfaceFormat>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "render/TankError.h"
#include "verify/Verify.h"

namespace {

// OpenGL 4.3 core for every context; the renderer brings its own depth texture.
void setDefaultSurfaceFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(4, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(0);
  format.setStencilBufferSize(0);
  QSurfaceFormat::setDefaultFormat(format);
}

void useDarkLook(QApplication& application) {
  application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette palette;
  const QColor window(0x1e, 0x22, 0x24), base(0x14, 0x18, 0x1a), text(0xe8, 0xec, 0xec);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::Highlight, QColor::fromRgbF(0.49f, 0.87f, 0.74f));
  palette.setColor(QPalette::HighlightedText, QColor(0x0a, 0x24, 0x1f));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x78, 0x78));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x78, 0x78));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x78, 0x78));
  application.setPalette(palette);
}

QString failureMessage(const std::exception& error) {
  if (const auto* tankError = dynamic_cast<const ximo::TankError*>(&error)) {
    return QString::fromStdString(tankError->message());
  }
  return QString::fromUtf8(error.what());
}

int runTank(int argc, char** argv) {
  setDefaultSurfaceFormat();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ximo"));
  QApplication::setApplicationDisplayName(QStringLiteral("汐沫"));
  QGuiApplication::setDesktopFileName(QStringLiteral("ximo"));

  ximo::SingleInstance instance;
  if (instance.raiseRunning()) return 0;

  useDarkLook(application);
  ximo::AppDelegate delegate;
  try {
    delegate.start();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("汐沫"), failureMessage(error));
    return 1;
  }
  instance.listen([&delegate] { delegate.showTank(); });
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  if (const auto directory = ximo::verifyDirectory(arguments)) return ximo::runVerify(*directory);
  return runTank(argc, argv);
}
