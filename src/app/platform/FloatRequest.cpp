// The fixed size at the first show, and the window's limits back after its first exposure.
#include "app/platform/FloatRequest.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ximo {

FloatRequest::FloatRequest(QWidget& window) : QObject(&window), window_(window) {
  window_.installEventFilter(this);
}

bool FloatRequest::eventFilter(QObject* watched, QEvent* event) {
  if (done_) return false;
  // The show event comes before the window is mapped: the manager sees the fixed size.
  if (watched == &window_ && event->type() == QEvent::Show && !asking_) {
    asking_ = true;
    minimum_ = window_.minimumSize();
    maximum_ = window_.maximumSize();
    window_.setFixedSize(window_.size());
    if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(this);
  } else if (asking_ && watched == window_.windowHandle() && event->type() == QEvent::Expose &&
             window_.windowHandle()->isExposed()) {
    done_ = true;
    QTimer::singleShot(releaseMs, this, [this] {
      window_.setMinimumSize(minimum_);
      window_.setMaximumSize(maximum_);
    });
  }
  return false;
}

}  // namespace ximo
