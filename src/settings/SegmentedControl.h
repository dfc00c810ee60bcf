// A row of mutually exclusive segments on a rounded track, custom painted in one of two looks:
// the panel's pickers (fish group, lighting, lens) and the backdrop segments. Each segment is a
// real button (clickable over its whole area, named for accessibility, checked when selected);
// the control itself only reports clicks: the owner decides the selection and sets it back.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace ximo {

class SegmentedControl : public QWidget {
  Q_OBJECT

 public:
  struct Look {
    int height;   // of the whole track
    int padding;  // between the track's edge and the segments
    int gap;      // between two segments
    qreal trackRadius;
    qreal segmentRadius;
    int fontSize;
    QColor selectedFill;
    QColor selectedText;
    QColor text;
  };
  static Look pickerLook();
  static Look backdropLook();

  SegmentedControl(const QStringList& labels, const Look& look, QWidget* parent = nullptr);

  // The selected segment, or −1 for none.
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  int count() const { return int(segments_.size()); }
  QAbstractButton* segment(int index) const { return segments_.at(std::size_t(index)); }

  QSize sizeHint() const override;

 signals:
  // A segment was clicked (also the selected one); the selection itself does not change here.
  void segmentClicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
  std::vector<QAbstractButton*> segments_;
  int selected_ = -1;
};

}  // namespace ximo
