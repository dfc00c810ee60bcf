// The window the screensaver draws into, which belongs to someone else (XScreenSaver's, a
// screensaver preview's, the root): its size, and when it is resized or destroyed. Our scene lives
// in it as a child window that follows its size. X11 only: the X11 backend (x11/) watches it on a
// connection of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QObject>
#include <QSize>

class QWindow;

namespace ximo {

class ForeignWindow : public QObject {
  Q_OBJECT

 public:
  // The display's root window; nothing when the application does not run on X11.
  static std::optional<std::uint32_t> rootWindow();
  // Nothing when the window does not exist (or the application does not run on X11).
  static std::optional<QSize> sizeOf(std::uint32_t window);
  // Starts watching `window`, which must exist; null when the application does not run on X11.
  static std::unique_ptr<ForeignWindow> watch(std::uint32_t window);
  ~ForeignWindow() override;

  // Qt's handle of the window, to parent our own window to.
  QWindow& handle() const { return *handle_; }

 signals:
  void resized(QSize pixels);
  void destroyed();

 protected:
  explicit ForeignWindow(std::uint32_t window);

 private:
  QWindow* handle_;
};

}  // namespace ximo
