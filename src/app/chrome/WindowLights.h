// The window lights at the titlebar's left: close, minimize and zoom, three round buttons drawn
// by us, showing their symbols while the pointer is over the group. Hiding the chrome makes them
// transparent; they stay in place and clickable.
#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace ximo {

class WindowLight : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Kind { close, minimize, zoom };
  static constexpr int diameter = 12;

  WindowLight(Kind kind, QWidget* parent);
  Kind kind() const { return kind_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
};

class WindowLights : public QWidget {
  Q_OBJECT

 public:
  static constexpr int spacing = 8;  // between two lights

  explicit WindowLights(QWidget* parent = nullptr);

  WindowLight* button(WindowLight::Kind kind) const;
  void setOpacity(double opacity);
  double opacity() const { return opacity_; }
  bool symbolsShown() const { return hovered_; }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  WindowLight* buttons_[3];
  double opacity_ = 1;
  bool hovered_ = false;
};

}  // namespace ximo
