// One icon button of the titlebar (the strip's tank buttons, the menu button): an icon tinted
// mint when its setting is on (white otherwise), a faint mint background when on, an optional
// title after the icon, rounded corners.
#pragma once

#include <string>

#include <QAbstractButton>
#include <QColor>

namespace ximo {

class TitlebarButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int iconOnlyWidth = 32, fixedHeight = 26;  // points
  static constexpr double cornerRadius = 6;
  static constexpr double iconSize = 13;

  explicit TitlebarButton(QWidget* parent = nullptr);

  // Icon by symbol name, accessible name, and the on look.
  void configure(const std::string& symbol, const QString& label, bool active);

  const std::string& symbol() const { return symbol_; }
  bool active() const { return active_; }
  QColor tint() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::string symbol_;
  bool active_ = false;
  bool hovered_ = false;
};

}  // namespace ximo
