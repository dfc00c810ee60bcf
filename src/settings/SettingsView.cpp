// Building the settings column, refreshing it from the store and writing the user's edits back.
#include "settings/SettingsView.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "settings/Divider.h"
#include "settings/IconTitle.h"
#include "settings/QtText.h"
#include "settings/SegmentedControl.h"
#include "settings/SpeciesList.h"
#include "settings/Switch.h"
#include "settings/Theme.h"
#include "settings/WidthSlider.h"

namespace ximo {

namespace {

constexpr int inset = 23;  // left and right of the column
constexpr int topInset = 15;
constexpr int bottomInset = 23;
constexpr int dividerSpace = 14;  // above and below a section divider

// Lists the labels in the order of allCases(), so a clicked segment's index can be used to look up
// the value there. refresh() goes the other way by casting the value to int, so the enumerators
// must be numbered from 0 in that same order.
template <class E>
QStringList labels() {
  QStringList result;
  for (E value : allCases<E>()) result << qtText(rawValue(value));
  return result;
}

Switch* makeSwitch(const QString& name, QWidget* parent) {
  auto* result = new Switch(parent);
  result->setAccessibleName(name);
  return result;
}

// A width of 0 leaves the picker free to fill its row, as the group tabs do; a positive one fixes
// it.
SegmentedControl* makePicker(const QStringList& labels, const QString& name, int width,
                             QWidget* parent) {
  auto* picker = new SegmentedControl(labels, SegmentedControl::pickerLook(), parent);
  picker->setAccessibleName(name);
  if (width > 0) picker->setFixedWidth(width);
  return picker;
}

}  // namespace

// The build steps append to column_ from top to bottom, so their order is the order on screen.
// Subscribing and the first refresh() come last because refresh() touches widgets from all four
// steps. The store is held by reference and must outlive the view, whose destructor still calls
// it.
SettingsView::SettingsView(AquariumStore& store, std::function<void(bool)> widthEditingChanged,
                           std::filesystem::path resourceDirectory, QWidget* parent)
    : QWidget(parent), store_(store), widthEditingChanged_(std::move(widthEditingChanged)) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::Text, Qt::white);
  palette.setColor(QPalette::Window, theme::gradientStart());
  setPalette(palette);
  setFont(theme::uiFont(13));

  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, topInset, 0, bottomInset);
  column_->setSpacing(0);
  buildHeader();
  buildFishList(resourceDirectory);
  buildEnvironmentControls();
  buildWindowControls();
  // The height is taken once, after all rows are in. Anything that changes later has to fit the
  // space it already has.
  setFixedSize(panelWidth, column_->sizeHint().height());

  subscription_ = store_.subscribe([this] { scheduleRefresh(); });
  refresh();
}

// The subscribed callback captures this, so it must be removed before the view goes away. A
// refresh already queued needs no such care: its timer has the view as context and is dropped with
// it.
SettingsView::~SettingsView() {
  store_.unsubscribe(subscription_);
}

// The new row belongs to column_ and is returned empty for the caller to fill. It is placed at
// once, so calls to addRow() and addSpacing() must come in visual order.
QBoxLayout* SettingsView::addRow() {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(inset, 0, inset, 0);
  row->setSpacing(6);
  column_->addLayout(row);
  return row;
}

void SettingsView::addInset(QWidget* widget) {
  addRow()->addWidget(widget);
}

void SettingsView::addDivider() {
  column_->addSpacing(dividerSpace);
  addInset(new Divider(1, this));
  column_->addSpacing(dividerSpace);
}

void SettingsView::buildHeader() {
  QBoxLayout* row = addRow();
  QLabel* title =
      theme::textLabel("鱼缸设置", theme::serifFont(23, QFont::Medium), Qt::white, this);
  total_ = theme::textLabel({}, theme::uiFont(11), theme::seaTint(), this);
  total_->setObjectName("total");
  // Both sit on the bottom of the row; lifting the small text by the difference of the two
  // descents puts the texts on one baseline.
  const int lift =
      std::max(0, QFontMetrics(title->font()).descent() - QFontMetrics(total_->font()).descent());
  // With descents of 6 and 3, for example, the small text is raised by 3.
  total_->setContentsMargins(0, 0, 0, lift);
  row->addWidget(title, 0, Qt::AlignBottom);
  row->addStretch(1);
  row->addWidget(total_, 0, Qt::AlignBottom);

  // The space under the header carries the one quiet line that says saving has failed.
  saveFailure_ = theme::textLabel({}, theme::uiFont(11), theme::secondaryText(), this);
  saveFailure_->setObjectName("saveFailure");
  // The fixed height keeps the line's space while it is empty, so a message that appears later
  // does not push the rows below it down.
  saveFailure_->setFixedHeight(18);
  addInset(saveFailure_);
}

void SettingsView::buildFishList(const std::filesystem::path& resourceDirectory) {
  groupTabs_ = makePicker(labels<FishGroup>(), "鱼种分类", 0, this);
  connect(groupTabs_, &SegmentedControl::segmentClicked, this,
          [this](int index) { selectGroup(allCases<FishGroup>()[std::size_t(index)]); });
  addInset(groupTabs_);
  column_->addSpacing(8);

  // The list reports a species and a change in number; step() turns that into a store update, and
  // the new count comes back through refresh().
  list_ = new SpeciesList(
      resourceDirectory, [this](Species species, int delta) { step(species, delta); }, this);
  list_->showGroup(group_);
  // The list reaches into the right inset by its gutter, where its scroll indicator lives.
  auto* row = new QHBoxLayout;
  row->setContentsMargins(inset, 0, inset - SpeciesList::gutter, 0);
  row->addWidget(list_);
  column_->addLayout(row);
}

void SettingsView::buildEnvironmentControls() {
  addDivider();

  QBoxLayout* backdropRow = addRow();
  backdrop_ = new SegmentedControl(labels<Habitat>(), SegmentedControl::backdropLook(), this);
  backdrop_->setAccessibleName("鱼缸风格");
  backdrop_->setFixedWidth(234);
  // The click just writes to the store. The selected segment moves when the store's notification
  // leads to refresh(), so the control shows what the store holds; the lighting and lens pickers
  // work the same way.
  connect(backdrop_, &SegmentedControl::segmentClicked, this, [this](int index) {
    store_.update(
        [index](Configuration& c) { c.habitat = allCases<Habitat>()[std::size_t(index)]; });
  });
  backdropRow->addWidget(new IconTitle("鱼缸风格", "water.waves", this), 0, Qt::AlignVCenter);
  backdropRow->addStretch(1);
  backdropRow->addWidget(backdrop_, 0, Qt::AlignVCenter);
  column_->addSpacing(12);

  QBoxLayout* lightingRow = addRow();
  lighting_ = makePicker(labels<Lighting>(), "水下光照", 190, this);
  connect(lighting_, &SegmentedControl::segmentClicked, this, [this](int index) {
    store_.update(
        [index](Configuration& c) { c.lighting = allCases<Lighting>()[std::size_t(index)]; });
  });
  lightingRow->addWidget(new IconTitle("水下光照", "sun.and.horizon", this), 0, Qt::AlignVCenter);
  lightingRow->addStretch(1);
  lightingRow->addWidget(lighting_, 0, Qt::AlignVCenter);

  addDivider();

  QBoxLayout* swimmerRow = addRow();
  swimmer_ = makeSwitch("自由泳特效", this);
  // A user's click passes the switch's new state here. refresh() uses setChecked(), which does not
  // emit clicked(), so showing a stored value does not write it again.
  connect(swimmer_, &QAbstractButton::clicked, this,
          [this](bool on) { store_.update([on](Configuration& c) { c.swimmer = on; }); });
  swimmerRow->addWidget(new IconTitle("自由泳特效", "figure.pool.swim", this), 1, Qt::AlignVCenter);
  swimmerRow->addWidget(swimmer_, 0, Qt::AlignVCenter);
  column_->addSpacing(10);

  QBoxLayout* lensRow = addRow();
  lens_ = makePicker(labels<Lens>(), "泳者比例", 138, this);
  connect(lens_, &SegmentedControl::segmentClicked, this, [this](int index) {
    store_.update([index](Configuration& c) { c.lens = allCases<Lens>()[std::size_t(index)]; });
  });
  lensRow->addWidget(theme::textLabel("泳者比例", theme::uiFont(12), theme::secondaryText(), this),
                     0, Qt::AlignVCenter);
  lensRow->addStretch(1);
  lensRow->addWidget(lens_, 0, Qt::AlignVCenter);
}

void SettingsView::buildWindowControls() {
  addDivider();

  QBoxLayout* widthRow = addRow();
  widthReadout_ = theme::textLabel({}, theme::uiFont(11), theme::secondaryText(), this);
  widthReadout_->setObjectName("widthReadout");
  widthRow->addWidget(new IconTitle("鱼缸宽度", "arrow.left.and.right", this), 0, Qt::AlignVCenter);
  widthRow->addStretch(1);
  widthRow->addWidget(widthReadout_, 0, Qt::AlignVCenter);

  column_->addSpacing(8);
  widthSlider_ = new WidthSlider(this);
  widthSlider_->setAccessibleName("鱼缸宽度");
  // Width changes go to the store's resizeWindow callback instead of through update(), and are
  // ignored while that callback is not set. The readout follows in refresh(), from the store's
  // displayed width.
  connect(widthSlider_, &WidthSlider::widthMoved, this, [this](double width) {
    if (store_.resizeWindow) store_.resizeWindow(width);
  });
  // Press and release bracket a drag: the callback gets true at the start and false at the end, so
  // its owner can tell a drag in progress from a finished one.
  connect(widthSlider_, &QAbstractSlider::sliderPressed, this, [this] {
    if (widthEditingChanged_) widthEditingChanged_(true);
  });
  connect(widthSlider_, &QAbstractSlider::sliderReleased, this, [this] {
    if (widthEditingChanged_) widthEditingChanged_(false);
  });
  addInset(widthSlider_);
  column_->addSpacing(8);

  QBoxLayout* pinRow = addRow();
  pinned_ = makeSwitch("悬浮置顶", this);
  connect(pinned_, &QAbstractButton::clicked, this,
          [this](bool on) { store_.update([on](Configuration& c) { c.pinned = on; }); });
  pinRow->addWidget(new IconTitle("悬浮置顶", "pin", this), 1, Qt::AlignVCenter);
  pinRow->addWidget(pinned_, 0, Qt::AlignVCenter);
  column_->addSpacing(8);

  QBoxLayout* desktopsRow = addRow();
  allDesktops_ = makeSwitch("在所有桌面显示", this);
  connect(allDesktops_, &QAbstractButton::clicked, this, [this](bool on) {
    store_.update([on](Configuration& c) { c.showsOnAllDesktops = on; });
  });
  desktopsRow->addWidget(new IconTitle("在所有桌面显示", "macwindow.on.rectangle", this), 1,
                         Qt::AlignVCenter);
  desktopsRow->addWidget(allDesktops_, 0, Qt::AlignVCenter);
}

// The reason serves as both flag and tooltip: an empty one enables the switch and clears the
// tooltip, any other text disables it and explains why. refresh() leaves the enabled state of
// these two switches alone, so the setting lasts until the next call here.
void SettingsView::setUnavailable(const UnavailableSwitches& reasons) {
  for (auto [control, reason] :
       {std::pair(pinned_, reasons.pinned), std::pair(allDesktops_, reasons.allDesktops)}) {
    control->setEnabled(reason.isEmpty());
    control->setToolTip(reason);
  }
}

void SettingsView::scheduleRefresh() {
  // Observers are told before the store holds the new value: refresh once control returns to
  // the event loop, and only once for a burst of changes.
  if (refreshPending_) return;
  refreshPending_ = true;
  // Passing this as context cancels the call if the view is destroyed before the timer fires.
  QTimer::singleShot(0, this, [this] { refresh(); });
}

// Copies the store's state into the widgets, in one direction. It may be called at any time,
// directly as selectGroup() does or through scheduleRefresh(), because it sets each widget from
// current values and does not depend on what changed.
void SettingsView::refresh() {
  // Cleared before the widgets are updated, so a change reported during the update queues another
  // refresh instead of being dropped.
  refreshPending_ = false;
  const Configuration config = store_.config();
  total_->setText(QStringLiteral("共 %1 条").arg(config.total()));
  showSaveFailure();
  groupTabs_->setSelectedIndex(int(group_));
  list_->showCounts(config);
  // A habitat that is not set is shown as automatic, and below an unset showsOnAllDesktops as off;
  // neither default is written back to the store.
  backdrop_->setSelectedIndex(int(config.habitat.value_or(Habitat::automatic)));
  lighting_->setSelectedIndex(int(config.lighting));
  lens_->setSelectedIndex(int(config.lens));
  swimmer_->setChecked(config.swimmer);
  pinned_->setChecked(config.pinned);
  allDesktops_->setChecked(config.showsOnAllDesktops.value_or(false));
  widthReadout_->setText(widthReadout(store_.displayedWidth()));
  widthSlider_->setSpan(widthSliderSpan(store_.displayedWidth(), store_.screenLimit()));
  // Disabling the slider mid-drag ends the drag, which reports the end of width editing.
  widthSlider_->setEnabled(!store_.isFullScreen());
}

void SettingsView::showSaveFailure() {
  // A failing save is news; otherwise what could not be read at start-up stays said.
  const std::optional<std::string> failure = store_.saveFailure();
  const QString text = failure ? QStringLiteral("设置无法保存：") + QString::fromStdString(*failure)
                               : QString::fromStdString(store_.loadNotice().value_or(""));
  // The tooltip keeps the whole message, since the label may show it shortened in the middle to
  // fit the column between its two insets. With nothing to report, both are empty.
  saveFailure_->setToolTip(text);
  saveFailure_->setText(
      saveFailure_->fontMetrics().elidedText(text, Qt::ElideMiddle, panelWidth - 2 * inset));
}

// The shown group is the view's own state, not part of the configuration, so no store notification
// follows a change. refresh() is therefore called directly, to move the selected tab and fill in
// the counts of the newly shown species.
void SettingsView::selectGroup(FishGroup group) {
  if (group == group_) return;
  group_ = group;
  list_->showGroup(group_);
  refresh();
}

// The count is read inside the update, so quick successive steps add up even though the widgets
// refresh later. Clamping makes a step past either end harmless: at 0 a delta of -1 stays 0, and
// at maximumCount a delta of 1 changes nothing.
void SettingsView::step(Species species, int delta) {
  store_.update([species, delta](Configuration& c) {
    c.counts[std::string(rawValue(species))] =
        std::clamp<std::int64_t>(c.count(species) + delta, 0, Configuration::maximumCount);
  });
}

void SettingsView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
  gradient.setColorAt(0, theme::gradientStart());
  gradient.setColorAt(1, theme::gradientEnd());
  painter.fillRect(rect(), gradient);
}

}  // namespace ximo
