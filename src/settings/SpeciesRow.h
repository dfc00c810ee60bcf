// One species in the settings list, 49 points high: its picture (when there is one), name and
// habit line, and the minus button, the count and the plus button.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "model/Species.h"

class QLabel;

namespace ximo {

class StepButton;

class SpeciesRow : public QWidget {
 public:
  static constexpr int height = 49;

  // `step` is called with −1 or +1 when a step button is clicked. A null picture means none.
  SpeciesRow(Species species, const QPixmap& picture, std::function<void(Species, int)> step,
             QWidget* parent = nullptr);

  // Shows a count of 0…24 and enables the buttons that can still step.
  void setCount(std::int64_t count);

 private:
  Species species_;
  QLabel* count_;
  StepButton* minus_;
  StepButton* plus_;
};

}  // namespace ximo
