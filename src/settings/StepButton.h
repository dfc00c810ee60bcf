// The minus / plus button of a species row: an icon on a faint rounded 24 × 23 face, drawn at
// 30 % opacity while disabled. Its help text is both its tooltip and its accessible name.
#pragma once

#include <QAbstractButton>
#include <string>
#include <string_view>

namespace ximo {

class StepButton : public QAbstractButton {
 public:
  StepButton(std::string_view symbol, const QString& help, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {24, 23}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string symbol_;
};

}  // namespace ximo
