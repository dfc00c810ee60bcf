// A one-point horizontal rule in the separator colour, drawn at a given opacity.
#pragma once

#include <QWidget>

namespace ximo {

class Divider : public QWidget {
 public:
  explicit Divider(qreal opacity = 1, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal opacity_;
};

}  // namespace ximo
