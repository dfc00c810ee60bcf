// Grips along the edges and corners of the frameless tank window that resize it live at exactly
// 2:1 and no smaller than 420 × 210 points, telling the window when a live resize starts and ends.
#pragma once

#include <functional>

#include <QRect>
#include <QWidget>

namespace ximo {

class ResizeGrip : public QWidget {
  Q_OBJECT

 public:
  static constexpr int thickness = 5;     // points along an edge
  static constexpr int cornerLength = 8;  // points each way at a corner, clear of the lights

  struct Hooks {
    std::function<void()> began;
    std::function<void(const QRect&)> resize;
    std::function<void()> ended;
  };

  ResizeGrip(Qt::Edges edges, Hooks hooks, QWidget* window);
  Qt::Edges edges() const { return edges_; }
  // Places the grip on its edge or corner of a window of this size.
  void place(const QSize& windowSize);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Qt::Edges edges_;
  Hooks hooks_;
  bool active_ = false;
  QRect startFrame_;
  QPointF pressPoint_;  // global
};

}  // namespace ximo
