// A section title: an icon followed by its text, 13 pt semibold in the label white. A QLabel, so
// accessibility reads it as static text.
#pragma once

#include <QLabel>
#include <string>
#include <string_view>

namespace ximo {

class IconTitle : public QLabel {
 public:
  IconTitle(const QString& text, std::string_view symbol, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string symbol_;
};

}  // namespace ximo
