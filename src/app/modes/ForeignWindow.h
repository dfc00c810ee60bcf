// The window the screensaver draws into, which belongs to someone else (XScreenSaver's, a
// screensaver preview's, the root): its size, and the X events that tell when it is resized or
// destroyed. Our scene lives in it as a child window that follows its size.
#pragma once

#include <cstdint>
#include <optional>

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>

class QWindow;

namespace ximo {

class ForeignWindow : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  // Nothing when the window does not exist (or the application does not run on X11).
  static std::optional<QSize> sizeOf(std::uint32_t window);

  // Starts watching `window`, which must exist.
  explicit ForeignWindow(std::uint32_t window, QObject* parent = nullptr);
  ~ForeignWindow() override;

  // Qt's handle of the window, to parent our own window to.
  QWindow& handle() const { return *handle_; }

 signals:
  void resized(QSize pixels);
  void destroyed();

 protected:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  xcb_connection_t* connection_;
  std::uint32_t window_;
  QWindow* handle_;
};

}  // namespace ximo
