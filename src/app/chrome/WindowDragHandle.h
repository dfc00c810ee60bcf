// Makes a widget a handle that moves its top-level window: a primary-button drag on it becomes a
// WindowDrag of its window. Installed as an event filter on the widget, and owned by it.
#pragma once

#include <QObject>

#include "app/chrome/WindowDrag.h"

namespace ximo {

class WindowDragHandle : public QObject {
 public:
  explicit WindowDragHandle(QWidget* handle);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* handle_;
  WindowDrag drag_;
};

}  // namespace ximo
