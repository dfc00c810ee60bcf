// The fixed size at the first show, and the window's limits back after its first exposure.
#include "app/platform/FloatRequest.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ximo {

FloatRequest::FloatRequest(QWidget& window, Moment moment)
    : QObject(&window), window_(window), moment_(moment) {
  window_.installEventFilter(this);
}

void FloatRequest::ask() {
  asking_ = true;
  minimum_ = window_.minimumSize();
  maximum_ = window_.maximumSize();
  window_.setFixedSize(window_.size());
}

bool FloatRequest::eventFilter(QObject* watched, QEvent* event) {
  if (done_) return false;
  if (watched == &window_ && event->type() == QEvent::Show && !handleWatched_) {
    handleWatched_ = true;
    // The show event comes before the window is mapped.
    if (moment_ == Moment::beforeMapping) ask();
    if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(this);
  } else if (watched == window_.windowHandle() && event->type() == QEvent::Expose &&
             window_.windowHandle()->isExposed()) {
    // The first exposure comes before the first frame is committed.
    if (!asking_) ask();
    done_ = true;
    QTimer::singleShot(releaseMs, this, [this] {
      window_.setMinimumSize(minimum_);
      window_.setMaximumSize(maximum_);
    });
  }
  return false;
}

}  // namespace ximo
