// SettingsView against a real store: what each control shows for stored values, what each
// click writes (always the whole configuration), the width slider's rules, and refreshing after
// changes made elsewhere.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "SettingsTestSupport.h"
#include "settings/SegmentedControl.h"
#include "settings/SettingsView.h"
#include "settings/WidthSlider.h"

namespace ximo {
namespace {

// Drives a SettingsView with mouse events and compares what its labels and buttons show with what
// the store holds. A test may first prepare the store, then calls view(), which must come before
// the lookup helpers because they search inside view_. Controls are found by accessible name and
// labels by object name. Clicks and stored changes end with settle(), since the view refreshes
// from queued events and would otherwise still show old values.
class ViewTest : public StoreFixture {
 protected:
  // The view over the current store, shown (so pointer events reach it).
  SettingsView& view(const std::filesystem::path& resources = {}) {
    // The callback writes to editing_ through this, so the view must not outlive the fixture's
    // members.
    view_ = std::make_unique<SettingsView>(
        store(), [this](bool editing) { editing_.push_back(editing); }, resources);
    view_->show();
    return *view_;
  }

  // Drops the view first: it refers to the store, and its callback to editing_.
  void TearDown() override {
    view_.reset();
    StoreFixture::TearDown();
  }

  void stored(const std::function<void(Configuration&)>& change) {
    store().update(change);
    settle();
  }

  // A missing label yields a marker text instead of a null dereference, so a comparison fails with
  // the name in its message.
  QString text(const QString& objectName) {
    auto* label = view_->findChild<QLabel*>(objectName);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(objectName);
  }
  // named() reports a failure unless exactly one control matches, but may still return null, which
  // callers then dereference.
  QAbstractButton* button(const QString& name) { return named<QAbstractButton>(view_.get(), name); }
  SegmentedControl* picker(const QString& name) {
    return named<SegmentedControl>(view_.get(), name);
  }
  WidthSlider* slider() { return named<WidthSlider>(view_.get(), "鱼缸宽度"); }
  void click(const QString& name) {
    QTest::mouseClick(button(name), Qt::LeftButton);
    settle();
  }
  void clickSegment(const QString& picker, int index) {
    // The parameter hides the member function of the same name, hence this->.
    QTest::mouseClick(this->picker(picker)->segment(index), Qt::LeftButton);
    settle();
  }
  // The enum value serves as the segment index, so the segments must stand in the order of
  // FishGroup.
  void chooseGroup(FishGroup group) { clickSegment("鱼种分类", int(group)); }

  std::unique_ptr<SettingsView> view_;
  // The reports of the slider in order: true when a drag begins, false when it ends.
  std::vector<bool> editing_;
};

TEST_F(ViewTest, DefaultConfigurationShowsFifteenFishAndEmptyMarineList) {
  view();
  EXPECT_EQ(view_->width(), 370);
  // 8 + 3 + 2 + 2 = 15.
  EXPECT_EQ(text("total"), "共 15 条");
  EXPECT_EQ(view_->group(), FishGroup::freshwater);
  EXPECT_EQ(text("count.tetra"), "8");
  EXPECT_EQ(text("count.guppy"), "3");
  EXPECT_EQ(text("count.angel"), "2");
  EXPECT_EQ(text("count.cory"), "2");
  // findChild also finds hidden widgets, so null means that rows of the other group do not exist
  // at all.
  EXPECT_EQ(view_->findChild<QLabel*>("count.clownfish"), nullptr);

  chooseGroup(FishGroup::marine);
  EXPECT_EQ(view_->group(), FishGroup::marine);
  EXPECT_EQ(view_->findChild<QLabel*>("count.tetra"), nullptr);
  for (const char* species :
       {"clownfish", "blueTang", "yellowTang", "bannerfish", "flameAngel", "mandarinfish"}) {
    EXPECT_EQ(text(QString("count.") + species), "0") << species;
  }
  for (const QString name : {"小丑鱼", "蓝倒吊", "黄高鳍刺尾鱼", "镰鱼", "火焰神仙鱼", "麒麟鱼"}) {
    EXPECT_FALSE(button(name + "减少")->isEnabled()) << name.toStdString();
    EXPECT_TRUE(button(name + "增加")->isEnabled()) << name.toStdString();
  }
  EXPECT_EQ(store().config(), Configuration()) << "choosing a group writes nothing";
}

TEST_F(ViewTest, StepButtonsNamedAndTippedByTheirHelpText) {
  view();
  for (const QString help : {"红绿灯鱼减少", "红绿灯鱼增加", "鼠鱼减少", "鼠鱼增加"}) {
    EXPECT_EQ(button(help)->toolTip(), help);
  }
}

// The shown count is the stored one limited to 0 to 24, and a step starts from the shown count.
// The stored value itself stays out of range until its own button is clicked.
TEST_F(ViewTest, StoredCountBeyondTheMaximumShowsTwentyFourAndStepsDownFromThere) {
  stored([](Configuration& c) {
    c.counts["tetra"] = 30;
    c.counts["guppy"] = -5;
    c.counts["shark"] = 7;  // no species: must survive every write
  });
  view();
  EXPECT_EQ(text("count.tetra"), "24");
  EXPECT_FALSE(button("红绿灯鱼增加")->isEnabled());
  EXPECT_TRUE(button("红绿灯鱼减少")->isEnabled());
  EXPECT_EQ(text("count.guppy"), "0");
  EXPECT_FALSE(button("孔雀鱼减少")->isEnabled());
  // 24 + 0 + 2 + 2 = 28: the limited counts are summed, and the unknown species is left out.
  EXPECT_EQ(text("total"), "共 28 条");

  click("红绿灯鱼减少");
  // One below the 24 on show, not 29, which is one below the stored 30.
  EXPECT_EQ(store().config().counts.at("tetra"), 23);
  EXPECT_EQ(store().config().counts.at("guppy"), -5) << "other entries stay as they are";
  EXPECT_EQ(store().config().counts.at("shark"), 7);
  EXPECT_EQ(text("count.tetra"), "23");
  EXPECT_TRUE(button("红绿灯鱼增加")->isEnabled());
  EXPECT_EQ(text("total"), "共 27 条");

  click("孔雀鱼增加");
  // The stored -5 counts as 0, so one step up gives 1 rather than -4.
  EXPECT_EQ(store().config().counts.at("guppy"), 1);
  click("红绿灯鱼增加");
  EXPECT_EQ(store().config().counts.at("tetra"), 24);
  EXPECT_FALSE(button("红绿灯鱼增加")->isEnabled());
}

TEST_F(ViewTest, StepAddsAnEntryForASpeciesNotYetStored) {
  view();
  chooseGroup(FishGroup::marine);
  click("小丑鱼增加");
  // at() throws for a missing key, so the click must leave an entry behind.
  EXPECT_EQ(store().config().counts.at("clownfish"), 1);
  EXPECT_TRUE(button("小丑鱼减少")->isEnabled());
  EXPECT_EQ(text("total"), "共 16 条");
}

TEST_F(ViewTest, AbsentBackdropSelectsAutomaticAndClickingItStoresItExplicitly) {
  view();
  SegmentedControl* backdrop = picker("鱼缸风格");
  ASSERT_EQ(backdrop->count(), 4);
  EXPECT_EQ(backdrop->segment(0)->text(), "随鱼种");
  EXPECT_EQ(backdrop->selectedIndex(), 0);
  EXPECT_TRUE(backdrop->segment(0)->isChecked());

  // The selection looks the same before and after this click, so the stored value is what shows
  // that it was written.
  clickSegment("鱼缸风格", 0);
  EXPECT_EQ(store().config().habitat, Habitat::automatic);
  EXPECT_EQ(backdrop->selectedIndex(), 0);
  EXPECT_TRUE(backdrop->segment(0)->isChecked()) << "a click on the selected segment keeps it";

  clickSegment("鱼缸风格", 3);
  EXPECT_EQ(store().config().habitat, Habitat::reef);
  EXPECT_EQ(backdrop->selectedIndex(), 3);
  EXPECT_FALSE(backdrop->segment(0)->isChecked());
}

// Each click changes one field of the expected copy, and the comparison covers the whole
// configuration. The width 738 and the unknown species are there to reveal a write that drops
// fields the view does not edit.
TEST_F(ViewTest, PickersAndSwitchesWriteTheWholeConfiguration) {
  stored([](Configuration& c) {
    c.windowWidth = 738;
    c.counts["shark"] = 2;
  });
  view();
  int changes = 0;
  // Set after the preparation above, so only the four clicks below are counted.
  store().changed = [&] { ++changes; };

  Configuration expected = store().config();
  clickSegment("水下光照", 2);
  expected.lighting = Lighting::night;
  EXPECT_EQ(store().config(), expected);
  EXPECT_EQ(picker("水下光照")->selectedIndex(), 2);

  clickSegment("泳者比例", 0);
  expected.lens = Lens::miniature;
  EXPECT_EQ(store().config(), expected);

  click("自由泳特效");
  expected.swimmer = true;
  EXPECT_EQ(store().config(), expected);

  click("悬浮置顶");
  expected.pinned = false;
  EXPECT_EQ(store().config(), expected);
  EXPECT_FALSE(button("悬浮置顶")->isChecked());

  EXPECT_EQ(changes, 4);
  // Saved, too: a second store on the domain reads the same record.
  ASSERT_TRUE(store().preferences().flush());
  AquariumStore reread(domain_.open());
  EXPECT_EQ(reread.config(), expected);
}

TEST_F(ViewTest, AFailedSaveShowsOneQuietLineUntilASaveSucceeds) {
  view();
  const QSize size = view_->size();
  EXPECT_EQ(text("saveFailure"), "");
  const QString file = QString::fromStdString(store().preferences().filePath());
  // The file has to go first, as mkpath cannot create a folder where a file exists.
  QFile::remove(file);
  ASSERT_TRUE(QDir().mkpath(file));  // a folder where the settings file belongs
  click("悬浮置顶");
  // The outcome of a save reaches the view later than the click; qWaitFor keeps events running for
  // up to 10 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !text("saveFailure").isEmpty(); }, 10000));
  EXPECT_TRUE(text("saveFailure").startsWith("设置无法保存："))
      << text("saveFailure").toStdString();
  EXPECT_EQ(view_->size(), size) << "the line takes the space under the header";

  // rmdir removes only an empty folder, so this also requires that the failed save left nothing
  // inside.
  ASSERT_TRUE(QDir().rmdir(file));
  // The message clears after a save that succeeds, so another change is needed to start one.
  click("悬浮置顶");
  EXPECT_TRUE(QTest::qWaitFor([&] { return text("saveFailure").isEmpty(); }, 10000));
}

// What could not be read at start-up stays said in the same line, until a save fails.
TEST_F(ViewTest, TheQuietLineSaysWhatCouldNotBeReadAtStartUp) {
  // The path is taken while the store still exists; the store is then closed so that a new one
  // reads the damaged file as it starts.
  const std::string file = store().preferences().filePath();
  store_.reset();
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // store opens it.
  std::ofstream(file, std::ios::binary) << "\x01\x02 no settings file\n";
  ::testing::internal::CaptureStderr();
  // Only the construction runs under capture, because the message about the unreadable file is
  // printed there.
  store_ = std::make_unique<AquariumStore>(domain_.open());
  const std::string said = ::testing::internal::GetCapturedStderr();
  view();
  const auto* line = view_->findChild<QLabel*>("saveFailure");
  ASSERT_TRUE(line);
  // The label may be shortened to fit, so the full text is read from the tooltip. On stderr it
  // carries a prefix and a line break.
  EXPECT_EQ("汐沫：" + line->toolTip().toStdString() + "\n", said) << "the whole line, elided";
  EXPECT_NE(said.find("已另存为 " + file + ".corrupt"), std::string::npos) << said;
  std::filesystem::remove(file + ".corrupt");
}

TEST_F(ViewTest, AllDesktopsSwitchLeavesFalseStoredAfterOnAndOff) {
  view();
  QAbstractButton* allDesktops = button("在所有桌面显示");
  EXPECT_FALSE(allDesktops->isChecked());
  click("在所有桌面显示");
  EXPECT_EQ(store().config().showsOnAllDesktops, true);
  EXPECT_TRUE(allDesktops->isChecked());
  click("在所有桌面显示");
  // Compared with an optional holding false, because an empty optional would mean that no choice
  // is stored.
  EXPECT_EQ(store().config().showsOnAllDesktops, std::optional<bool>(false));
  EXPECT_FALSE(allDesktops->isChecked());
}

struct SliderCase {
  double screenLimit;
  double displayedWidth;
  // The upper end of the slider's range: the screen limit, but at least 421, one above the minimum
  // of 420.
  double maximum;
  // The displayed width held between 420 and the screen limit. With a limit of 420.5 the position
  // is 420.5, although the range reaches 421.
  double position;
  // Comes from the displayed width itself, not from the limited position: 1200 on a limit of 1000
  // still reads 1200 pt.
  const char* readout;
};

void PrintTo(const SliderCase& c, std::ostream* out) {
  *out << "limit " << c.screenLimit << ", width " << c.displayedWidth;
}

// Uses WithParamInterface because ViewTest already derives from ::testing::Test, and TestWithParam
// would bring in a second copy of that base.
class SliderRules : public ViewTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderRules, RangePositionAndReadout) {
  const SliderCase& c = GetParam();
  view();
  store().setScreenLimit(c.screenLimit);
  store().setDisplayedWidth(c.displayedWidth);
  settle();
  EXPECT_EQ(slider()->minimumWidth(), 420);
  EXPECT_EQ(slider()->maximumWidth(), c.maximum);
  EXPECT_DOUBLE_EQ(slider()->positionWidth(), c.position);
  EXPECT_EQ(text("widthReadout"), c.readout);
}

// Two cases show the rounding: 699.49 puts the slider at 699.5 while the readout rounds to 699,
// and 700.5 stays in place but reads 701. NaN for both inputs falls back to the range 420 to 421,
// position 420 and a dash for the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderRules,
    ::testing::Values(SliderCase{1440, 700, 1440, 700, "700 pt"},
                      SliderCase{400, 700, 421, 420, "700 pt"},  // the range never collapses
                      SliderCase{420.5, 430, 421, 420.5, "430 pt"},
                      SliderCase{1000, 1200, 1000, 1000, "1200 pt"},
                      SliderCase{1000, 300, 1000, 420, "300 pt"},
                      SliderCase{1440, 700.5, 1440, 700.5, "701 pt"},  // halves round up
                      SliderCase{1440, 699.49, 1440, 699.5, "699 pt"},
                      SliderCase{std::nan(""), std::nan(""), 421, 420, "— pt"}));

TEST_F(ViewTest, DraggingTheSliderResizesTheTankAndReportsEditing) {
  std::vector<double> asked;
  store().resizeWindow = [&](double width) {
    asked.push_back(width);
    // The readout follows the store, so without this answer it would not move with the drag.
    store().setDisplayedWidth(width);  // what the shell does
  };
  view();
  WidthSlider* widthSlider = slider();
  const int y = widthSlider->height() / 2;
  QTest::mousePress(widthSlider, Qt::LeftButton, {}, QPoint(widthSlider->width() - 2, y));
  EXPECT_EQ(editing_, std::vector<bool>{true});
  // back() on an empty vector is undefined, so the test stops here if no resize was asked for.
  ASSERT_FALSE(asked.empty());
  EXPECT_DOUBLE_EQ(asked.back(), 1440) << "a press at the right end jumps there";
  QTest::mouseMove(widthSlider, QPoint(widthSlider->width() / 2, y));
  settle();
  EXPECT_GT(asked.back(), 420);
  EXPECT_LT(asked.back(), 1440);
  EXPECT_EQ(text("widthReadout"), widthReadout(asked.back()));
  // The pointer leaves the widget on the left, and the width stops at the minimum of 420.
  QTest::mouseMove(widthSlider, QPoint(-50, y));
  EXPECT_DOUBLE_EQ(asked.back(), 420);
  QTest::mouseRelease(widthSlider, Qt::LeftButton, {}, QPoint(-50, y));
  EXPECT_EQ(editing_, (std::vector<bool>{true, false}));
  settle();
  // Taken after the release has settled, so that later calls can only come from the store changes
  // below. A refresh that asked for a resize would feed the store's own change back to it.
  const std::size_t calls = asked.size();
  // Refreshing the slider from the store never asks for a resize.
  store().setScreenLimit(900);
  store().setDisplayedWidth(800);
  settle();
  EXPECT_EQ(asked.size(), calls);
  EXPECT_DOUBLE_EQ(slider()->positionWidth(), 800);
}

TEST_F(ViewTest, FullScreenDisablesOnlyTheSliderAndEndsADrag) {
  view();
  WidthSlider* widthSlider = slider();
  // The button is deliberately left pressed, so the end of the drag has to come from the switch to
  // full screen.
  QTest::mousePress(widthSlider, Qt::LeftButton, {}, QPoint(10, widthSlider->height() / 2));
  ASSERT_EQ(editing_, std::vector<bool>{true});
  store().setFullScreen(true);
  settle();
  EXPECT_FALSE(widthSlider->isEnabled());
  EXPECT_EQ(editing_, (std::vector<bool>{true, false})) << "the shell must not wait for a release";
  for (const QString name : {"自由泳特效", "悬浮置顶", "在所有桌面显示"}) {
    EXPECT_TRUE(button(name)->isEnabled()) << name.toStdString();
  }
  for (const QString name : {"鱼种分类", "鱼缸风格", "水下光照", "泳者比例"}) {
    EXPECT_TRUE(picker(name)->isEnabled()) << name.toStdString();
  }
  store().setFullScreen(false);
  settle();
  EXPECT_TRUE(widthSlider->isEnabled());
}

TEST_F(ViewTest, SwitchingGroupsStartsTheListAtTheTop) {
  view();
  auto* list = view_->findChild<QScrollArea*>("speciesList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->height(), 200);
  chooseGroup(FishGroup::marine);
  QScrollBar* bar = list->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "six rows of 49 points overflow 200";
  // Scrolls to the end first; otherwise a value of 0 would prove no reset. Four freshwater rows of
  // 49 points take 196 and fit in 200, so the return to the marine list is the check that an old
  // position is not restored.
  bar->setValue(bar->maximum());
  chooseGroup(FishGroup::freshwater);
  EXPECT_EQ(bar->value(), 0);
  chooseGroup(FishGroup::marine);
  EXPECT_EQ(bar->value(), 0);
}

// Covers three states of a picture file: readable for tetra and angel, unreadable for guppy and
// absent for cory. The row and its count must be there in each of them.
TEST_F(ViewTest, MissingOrBrokenPicturesLeaveTheRowWithoutOne) {
  QTemporaryDir resources;
  ASSERT_TRUE(resources.isValid());
  QImage fish(80, 40, QImage::Format_ARGB32);
  fish.fill(QColor(200, 80, 40));
  ASSERT_TRUE(fish.save(resources.filePath("tetra.png")));
  ASSERT_TRUE(fish.save(resources.filePath("angel.png")));
  QFile broken(resources.filePath("guppy.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  // Closing writes out the buffered bytes before the view looks for the file.
  broken.close();

  view(resources.path().toStdString());
  EXPECT_NE(view_->findChild<QWidget*>("picture.tetra"), nullptr);
  EXPECT_NE(view_->findChild<QWidget*>("picture.angel"), nullptr);
  EXPECT_EQ(view_->findChild<QWidget*>("picture.guppy"), nullptr);
  EXPECT_EQ(view_->findChild<QWidget*>("picture.cory"), nullptr);
  for (const char* species : {"tetra", "guppy", "angel", "cory"}) {
    EXPECT_NE(view_->findChild<QWidget*>(QString("row.") + species), nullptr) << species;
  }
  EXPECT_EQ(text("count.cory"), "2");
}

TEST_F(ViewTest, ChangesMadeElsewhereShowOnceEventsRun) {
  view();
  store().update([](Configuration& c) {
    c.counts["tetra"] = 1;
    c.habitat = Habitat::stream;
    c.pinned = false;
  });
  // Observers hear of a change before it is stored; the view shows it from the event loop.
  EXPECT_EQ(text("total"), "共 15 条");
  store().update([](Configuration& c) { c.counts["cory"] = 0; });
  store().setDisplayedWidth(812.4);
  settle();
  // 1 + 3 + 2 + 0 = 6: one settle shows both updates together.
  EXPECT_EQ(text("total"), "共 6 条");
  EXPECT_EQ(text("count.tetra"), "1");
  EXPECT_EQ(text("count.cory"), "0");
  EXPECT_EQ(picker("鱼缸风格")->selectedIndex(), 2);
  EXPECT_FALSE(button("悬浮置顶")->isChecked());
  EXPECT_EQ(text("widthReadout"), "812 pt");
}

// Covers both ways a change could reach a deleted view: the refresh already queued and a
// notification sent after the deletion. The test passes by getting through settle() without
// touching the old view.
TEST_F(ViewTest, DestroyedViewNoLongerListens) {
  view();
  store().setDisplayedWidth(800);  // a refresh is queued for the view
  view_.reset();
  store().setDisplayedWidth(900);
  settle();
  EXPECT_EQ(store().displayedWidth(), 900);
}

TEST_F(ViewTest, SwitchesTheDesktopCannotServeShowDisabledWithAReason) {
  view();
  // An empty reason means the switch is available. Each call replaces both reasons, so the last
  // one, with none given, enables the switches again and clears their tooltips.
  view_->setUnavailable({.pinned = {}, .allDesktops = "不能放到所有桌面"});
  EXPECT_TRUE(button("悬浮置顶")->isEnabled());
  EXPECT_FALSE(button("在所有桌面显示")->isEnabled());
  EXPECT_EQ(button("在所有桌面显示")->toolTip(), "不能放到所有桌面");
  view_->setUnavailable({.pinned = "不能保持在最前", .allDesktops = "不能放到所有桌面"});
  EXPECT_FALSE(button("悬浮置顶")->isEnabled());
  EXPECT_EQ(button("悬浮置顶")->toolTip(), "不能保持在最前");
  view_->setUnavailable({});
  for (const char* name : {"悬浮置顶", "在所有桌面显示"}) {
    EXPECT_TRUE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(button(name)->toolTip().isEmpty()) << name;
  }
}

}  // namespace
}  // namespace ximo
