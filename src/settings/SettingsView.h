// The whole content of the settings panel: a fixed 370-point column on a dark green-blue
// gradient that edits the shared AquariumStore directly. It keeps no copy of the settings: it
// refreshes every control from the store after each change the store announces, and every
// control writes the whole configuration at once. Its only state is which fish group is listed.
// The store must outlive the view.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>

#include "model/AquariumStore.h"
#include "model/Species.h"

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace ximo {

// Why the window system cannot do what a switch asks, in the user's words; empty where it can.
struct UnavailableSwitches {
  QString pinned;       // keeping the window above the others
  QString allDesktops;  // showing it on every desktop
};

class SegmentedControl;
class SpeciesList;
class Switch;
class WidthSlider;

class SettingsView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int panelWidth = 370;

  // `widthEditingChanged` is told true when a drag of the width slider starts and false when it
  // ends. Species pictures are read from "<raw value>.png" in `resourceDirectory`.
  SettingsView(AquariumStore& store, std::function<void(bool)> widthEditingChanged,
               std::filesystem::path resourceDirectory, QWidget* parent = nullptr);
  ~SettingsView() override;

  FishGroup group() const { return group_; }

  // Where the window system cannot keep a window above the others or put it on every desktop,
  // that switch is shown disabled with the reason as its tooltip; an empty reason enables it.
  void setUnavailable(const UnavailableSwitches& reasons);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void buildHeader();
  void buildFishList(const std::filesystem::path& resourceDirectory);
  void buildEnvironmentControls();
  void buildWindowControls();

  // A row inset to the column; the widgets added to it are vertically centred.
  QBoxLayout* addRow();
  void addInset(QWidget* widget);
  void addDivider();

  void scheduleRefresh();
  void refresh();
  void showSaveFailure();
  void selectGroup(FishGroup group);
  void step(Species species, int delta);

  AquariumStore& store_;
  std::function<void(bool)> widthEditingChanged_;
  AquariumStore::ObserverToken subscription_ = 0;
  bool refreshPending_ = false;
  FishGroup group_ = FishGroup::freshwater;

  QVBoxLayout* column_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* saveFailure_ = nullptr;
  SegmentedControl* groupTabs_ = nullptr;
  SpeciesList* list_ = nullptr;
  SegmentedControl* backdrop_ = nullptr;
  SegmentedControl* lighting_ = nullptr;
  Switch* swimmer_ = nullptr;
  SegmentedControl* lens_ = nullptr;
  QLabel* widthReadout_ = nullptr;
  WidthSlider* widthSlider_ = nullptr;
  Switch* pinned_ = nullptr;
  Switch* allDesktops_ = nullptr;
};

}  // namespace ximo
