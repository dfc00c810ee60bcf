// The windowed process's application setup.
#include "app/delegate/ApplicationSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPalette>
#include <QStyleFactory>
#include <QSurfaceFormat>
#include <QTranslator>

#include "render/TankError.h"

namespace ximo {

// Turns a launch failure into text and configures Qt on either side of the application object's
// construction. prepareApplication() sets process-wide defaults that contexts created later pick
// up, while setUpApplication() needs the live object for its translator, style and palette. They
// share no state of their own, so the caller keeps the order: prepareApplication(), the
// QApplication, then setUpApplication().
QString failureMessage(const std::exception& error) {
  if (const auto* tankError = dynamic_cast<const TankError*>(&error)) {
    return QString::fromStdString(tankError->message());
  }
  return QString::fromUtf8(error.what());
}

void prepareApplication() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(4, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(0);
  format.setStencilBufferSize(0);
  QSurfaceFormat::setDefaultFormat(format);
  // Qt reads this attribute while the application object is being constructed, so setting it
  // afterwards would have no effect.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void setUpApplication(QApplication& application) {
  QApplication::setApplicationDisplayName(QStringLiteral("汐沫"));
  QGuiApplication::setDesktopFileName(QStringLiteral("ximo"));

  // Every text is Chinese, so Qt's own buttons and dialogs are too, whatever the locale.
  auto* translator = new QTranslator(&application);
  // A failed load is not reported and leaves Qt's own texts untranslated; the application, as
  // parent, still frees the translator.
  if (translator->load(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }

  application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette palette;
  const QColor window(0x1e, 0x22, 0x24), base(0x14, 0x18, 0x1a), text(0xe8, 0xec, 0xec);
  const QColor disabled(0x70, 0x78, 0x78);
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
  // setColor() without a group writes every colour group, so these greys must come after the
  // colours above, or disabled text would look enabled.
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabled);
  }
  application.setPalette(palette);
}

}  // namespace ximo
