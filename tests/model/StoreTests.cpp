// AquariumStore over scratch domains: loading with fallback, the order of write effects,
// persistence across processes, corrupt and foreign stored values, following another store's
// saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"

namespace ximo {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh domain of its own, removed afterwards.
class StoreTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so nothing is written when the
  // variable is unset. Only its presence is checked, not where it points.
  void SetUp() override {
    ASSERT_NE(std::getenv("XDG_CONFIG_HOME"), nullptr) << "tests must not touch real settings";
  }

  // Opens the same domain anew on each call, so a test can hold a store and read or write beside
  // it through a separate Preferences object.
  Preferences domain() { return scratch_.open(); }
  // What a domain holds under the store's key: `storedText` reads the file on disk afresh.
  static std::string textIn(const Preferences& preferences) {
    const auto bytes = preferences.data(AquariumStore::key);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
  std::string storedText() { return textIn(domain()); }
  static std::string fileText(const std::string& path) {
    // A file that cannot be opened reads as an empty string, which lets the tests compare contents
    // before and after even when there is no file.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  void storeBytes(const std::string& text) {
    // Callers read the file right after this, so they rely on the write being on disk once the
    // temporary Preferences is gone.
    domain().setData(AquariumStore::key, Bytes(text.begin(), text.end()));
  }

  // Must stay declared before name_: members are initialised in declaration order, and name_ is
  // bound through this object.
  const ScratchDomain scratch_{"test.store."};
  const std::string& name_ = scratch_.name();
};

TEST_F(StoreTest, EmptyDomainGivesDefaultsAndWritesNothing) {
  AquariumStore store(domain());
  EXPECT_EQ(store.config(), Configuration());
  EXPECT_EQ(store.config().total(), 15);
  EXPECT_EQ(store.displayedWidth(), 700);
  EXPECT_EQ(store.screenLimit(), 1440);
  EXPECT_FALSE(store.isFullScreen());
  EXPECT_FALSE(store.paused());
  // Opening a store must not write its defaults back; only a change of the configuration creates
  // the record.
  EXPECT_EQ(storedText(), "<none>");
}

TEST_F(StoreTest, WriteOrderIsNotifySaveThenChanged) {
  AquariumStore store(domain());
  std::vector<std::string> events;
  store.subscribe([&] { events.push_back("will:" + std::to_string(store.config().total())); });
  // Reads through the store's own Preferences because nothing is flushed here; the point is that
  // the new record is already set there when changed runs.
  store.changed = [&] { events.push_back("changed:" + textIn(store.preferences())); };
  Configuration next = store.config();
  next.counts["cory"] = 5;
  store.setConfig(next);
  // ASSERT, because the two entries are indexed next.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "will:15");  // observers run before the new value is stored
  EXPECT_EQ(events[1], "changed:" + next.encode());

  events.clear();
  store.setConfig(next);  // an equal value still rewrites and calls changed once
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(StoreTest, PausedAndTransientFields) {
  AquariumStore store(domain());
  int notified = 0, changed = 0, resized = 0;
  store.subscribe([&] { ++notified; });
  store.changed = [&] { ++changed; };
  store.resizeWindow = [&](double) { ++resized; };
  store.setPaused(true);
  store.setPaused(true);
  // Both calls count although the second sets the same value: setPaused does not compare before it
  // reports.
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(storedText(), "<none>");
  store.setDisplayedWidth(812);
  store.setScreenLimit(1000);
  store.setFullScreen(true);
  // Two setPaused calls plus the three setters below them: 2 + 3 = 5 notifications.
  EXPECT_EQ(notified, 5);
  // Width, screen limit and full screen tell the observers but leave changed at 2, and setting the
  // displayed width does not ask for a resize in return.
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(resized, 0);
  // Pausing lasts only as long as the store: a new one over the same domain starts unpaused.
  EXPECT_FALSE(AquariumStore(domain()).paused());
}

TEST_F(StoreTest, UnsubscribedObserverIsNotTold) {
  AquariumStore store(domain());
  int told = 0;
  const auto token = store.subscribe([&] { ++told; });
  store.setPaused(true);
  store.unsubscribe(token);
  store.setPaused(false);
  EXPECT_EQ(told, 1);
}

TEST_F(StoreTest, PersistsAcrossProcesses) {
  Configuration config;
  // The unknown name must survive the round trip as well, so saving and loading may not drop
  // counts they do not recognise.
  config.counts = {{"clownfish", 4}, {"notAFish", 9}};
  config.windowWidth = 812;
  config.lighting = Lighting::night;
  {
    // The inner scope destroys the store before the domain is read again, so the record has to be
    // on disk by then without an explicit flush.
    AquariumStore store(domain());
    store.setConfig(config);
  }
  EXPECT_EQ(AquariumStore(domain()).config(), config);

  // Given only the domain name, the probe takes no steps and just prints the configuration it
  // loaded. The quotes keep the shell from splitting the name.
  const std::string command = std::string(XIMO_STORE_PROBE) + " '" + name_ + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096] = {};
  // One byte less than the buffer is read, so JSON longer than 4095 bytes would arrive cut off and
  // fail to decode.
  const size_t read = fread(buffer, 1, sizeof buffer - 1, pipe);
  // pclose waits for the probe and returns its status; the probe exits with 2 or 3 when the name
  // is missing or the domain does not open.
  EXPECT_EQ(pclose(pipe), 0);
  // The text still ends with the newline that puts adds, so decode has to accept trailing white
  // space.
  EXPECT_EQ(Configuration::decode(std::string(buffer, read)), config);
}

// Records that do not decode: each is copied aside with the file at load (the next free
// numbered copy, never over an earlier one), reported in one line, and replaced only by the
// next write; the store starts from the default configuration.
TEST_F(StoreTest, UnreadableRecordsAreSetAsideAndGiveDefaultsUntilNextWrite) {
  using namespace std::string_literals;
  // Valid closing fields shared by many records, so that those fail for the one fault placed in
  // front of them.
  const std::string tail = R"("lens":"近景","swimmer":true,"pinned":true})";
  // The elements are std::string, not const char*, so that the record with a NUL byte keeps what
  // follows the NUL.
  const std::string records[] = {
      R"({"counts":{"tetra":3},"lighting":"白昼","le)",                            // truncated
      "not json at all",                                                           // no JSON
      R"({"counts":{"tetra":3},"lighting":"白昼","swimmer":true,"pinned":true})",  // no lens
      R"({"counts":{},"lighting":"黄昏",)" + tail,                                 // unknown word
      R"({"counts":{},"lighting":"白昼","lens":"近景","swimmer":"yes","pinned":true})",
      R"({"counts":{},"lighting":"白昼","lens":"近景","swimmer":true,"pinned":1})",
      R"({"counts":{},"windowWidth":NaN,"lighting":"白昼",)" + tail,
      R"({"counts":{},"windowWidth":Infinity,"lighting":"白昼",)" + tail,
      R"({"counts":{},"windowWidth":1e400,"lighting":"白昼",)" + tail,
      R"({"counts":{"tetra":18446744073709551616},"lighting":"白昼",)" + tail,  // past int64
      R"({"counts":{"tetra":2.5},"lighting":"白昼",)" + tail,
      R"({"counts":{},"lighting":"ÿþ",)" + tail,                             // invalid UTF-8
      R"({"counts":{"tetra":3})"s + '\0' + R"(,"lighting":"白昼",)" + tail,  // a NUL byte
      R"({"counts":[3,2],"lighting":"白昼",)" + tail,
      "",  // and, below, a valid record stored as text instead of bytes
  };
  const std::string path = domain().filePath();
  std::vector<std::string> asides;
  // Runs one pass beyond the array: with 15 records, n goes from 0 to 15, and pass 15 stores a
  // valid record as text.
  for (std::size_t n = 0; n <= std::size(records); ++n) {
    if (n < std::size(records)) {
      storeBytes(records[n]);
    } else {
      domain().setString(AquariumStore::key, Configuration().encode());
    }
    // Taken before the store opens, since both the untouched file and its copy are compared with
    // these bytes.
    const std::string before = fileText(path);
    const std::string what = n < std::size(records) ? records[n] : "a string";
    ::testing::internal::CaptureStderr();
    AquariumStore store(domain());
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.config(), Configuration()) << what;
    EXPECT_EQ(fileText(path), before) << "left untouched at load: " << what;

    // The first copy has no number: n = 0 gives ".corrupt", n = 1 gives ".corrupt.1", and the last
    // pass gives ".corrupt.15". Copies from earlier passes must stay in place for this count to
    // hold.
    const std::string aside = path + ".corrupt" + (n == 0 ? "" : "." + std::to_string(n));
    EXPECT_EQ(fileText(aside), before) << what;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_NE(report.find(aside), std::string::npos) << report;
    asides.push_back(aside);

    // Writing back the defaults the store fell back to is the "next write" that replaces the
    // unreadable record.
    store.setConfig(store.config());
    // storedText reads the disk, so the save has to be finished before the comparison below.
    ASSERT_TRUE(store.preferences().flush());
    EXPECT_EQ(storedText(), Configuration().encode());
  }
  // Loading the same unreadable file again makes no second copy.
  storeBytes(records[0]);
  // Loads the first record again, then overwrites it, so that the load after this one meets the
  // same bytes in a file that was rewritten in between.
  AquariumStore(domain()).setConfig(Configuration());
  storeBytes(records[0]);
  // Braces are needed: with parentheses this statement would declare a function named domain
  // instead of creating a store.
  AquariumStore{domain()};
  // The loop used the numbers up to 15, so 16 is where a further copy would go. Its absence shows
  // that neither load made one, the same bytes being kept already as ".corrupt".
  EXPECT_FALSE(fs::exists(path + ".corrupt." + std::to_string(std::size(records) + 1)));
  for (const std::string& aside : asides) fs::remove(aside);
}

TEST_F(StoreTest, StringInsteadOfBinaryGivesDefaults) {
  Configuration config;
  config.counts = {{"tetra", 1}};
  domain().setString(AquariumStore::key, config.encode());
  // The text is valid JSON for a configuration, yet data gives nothing because the value has the
  // wrong type, so the store falls back to defaults.
  EXPECT_FALSE(domain().data(AquariumStore::key));
  EXPECT_EQ(AquariumStore(domain()).config(), Configuration());
}

TEST_F(StoreTest, LegacyRecordMigratesOnRead) {
  storeBytes(R"({"counts":{"tetra":2},"habitat":"kelp-forest","windowWidth":738,)"
             R"("lighting":"随时间","lens":"近景","swimmer":false,"pinned":true})");
  AquariumStore store(domain());
  // The old habitat word is mapped to a current case instead of making the record unreadable, as
  // an unknown lighting word does.
  EXPECT_EQ(store.config().habitat, Habitat::planted);
  EXPECT_EQ(store.config().windowWidth, 738.0);
  // The record has no field of this name; its absence reads as false and does not reject the
  // record.
  EXPECT_FALSE(store.config().showsOnAllDesktops);
}

TEST_F(StoreTest, NonFiniteWidthIsKeptInMemoryNotStored) {
  AquariumStore store(domain());
  store.setConfig(Configuration());
  ASSERT_TRUE(store.preferences().flush());
  const std::string before = storedText();
  int changed = 0;
  store.changed = [&] { ++changed; };
  Configuration broken;
  broken.windowWidth = std::numeric_limits<double>::infinity();
  store.setConfig(broken);
  // The change is still reported although it cannot be stored.
  EXPECT_EQ(changed, 1);
  ASSERT_TRUE(store.preferences().flush());
  EXPECT_EQ(storedText(), before);
  // Infinity equals itself, so plain equality works here; it would not for NaN.
  EXPECT_EQ(store.config().windowWidth, broken.windowWidth);
}

TEST_F(StoreTest, CorruptDomainFileIsKeptAsideBeforeRewrite) {
  const std::string path = domain().filePath();
  // An output stream creates the file but not its folder, and no store has saved here yet.
  fs::create_directories(fs::path(path).parent_path());
  const std::string garbage =
      "[General]\naquarium.v1=@ByteArray(\x01\x02\n\xff\xfe garbage [[[\n=\n";
  std::ofstream(path, std::ios::binary) << garbage;
  AquariumStore store(domain());
  EXPECT_EQ(store.config(), Configuration());
  store.setConfig(Configuration());
  ASSERT_TRUE(store.preferences().flush());
  EXPECT_EQ(AquariumStore(domain()).config(), Configuration());
  // Either QSettings parsed the file (then nothing was lost) or it kept a copy aside.
  if (fs::exists(path + ".corrupt")) {
    std::ifstream aside(path + ".corrupt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage);
    fs::remove(path + ".corrupt");
  }
}

TEST_F(StoreTest, AnUnparsableFileIsSetAsideAndNothingOfItIsWrittenBack) {
  const std::string path = domain().filePath();
  fs::create_directories(fs::path(path).parent_path());
  // The fixed seed makes the junk the same on every run, since the standard defines this
  // generator's sequence.
  std::mt19937 random(7);
  std::string garbage(8192, '\0');
  for (char& byte : garbage) byte = static_cast<char>(random());
  std::ofstream(path, std::ios::binary) << garbage;
  // The temporary store sets the file aside on loading, saves the defaults and is gone at the end
  // of the statement, so the files can be read next.
  AquariumStore(domain()).setConfig(Configuration());

  std::ifstream aside(path + ".corrupt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage);
  std::ifstream rewritten(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(rewritten, line);) lines.push_back(line);
  // Exactly the section header and the store's one key: a third line would mean that something
  // parsed out of the junk was written back.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[General]");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(lines[1].rfind(std::string(AquariumStore::key) + "=", 0), 0u) << lines[1];
  fs::remove(path + ".corrupt");
}

// What cannot be read is said in one line on standard error, word for word: the file or the
// record, and where its copy is kept or that none could be made.
TEST_F(StoreTest, WhatIsSetAsideIsSaidInOneLine) {
  const std::string path = domain().filePath();
  fs::create_directories(fs::path(path).parent_path());
  std::mt19937 random(7);
  std::string garbage(8192, '\0');
  for (char& byte : garbage) byte = static_cast<char>(random());
  // The ending shared by the cases where a copy succeeds; the folder case has its own, since a
  // folder cannot be copied as a file.
  const std::string copied = "，已另存为 " + path + ".corrupt，改用默认设置。\n";
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string line;
  };
  const Case cases[] = {
      {"a file that does not parse", [&] { std::ofstream(path, std::ios::binary) << garbage; },
       "汐沫：设置文件 " + path + " 无法读取" + copied},
      {"a record that is text",
       [&] { domain().setString(AquariumStore::key, Configuration().encode()); },
       "汐沫：设置记录 \"aquarium.v1\" 无法读取（记录不是二进制数据）" + copied},
      {"a folder in the file's place", [&] { fs::create_directory(path); },
       "汐沫：设置文件 " + path +
           " 无法读取，也无法另存副本，改用默认设置；在它能读取之前不保存设置。\n"},
  };
  for (const Case& c : cases) {
    // Clears what the last case left, whether file or folder, so that a case starts from its own
    // damage alone.
    fs::remove_all(path);
    // The copy has to go too, or the next one would take the name ".corrupt.1" and the expected
    // line would not match.
    fs::remove(path + ".corrupt");
    c.spoil();
    ::testing::internal::CaptureStderr();
    AquariumStore store(domain());
    // The whole captured text is compared, so an additional line on standard error fails the case
    // as well.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.what;
  }
  fs::remove_all(path);
  fs::remove(path + ".corrupt");
}

// The domain file and what is kept beside it (other tests share the folder).
std::vector<fs::path> fileAndCopies(const std::string& file) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path())) {
    // Matching by prefix picks up the domain file together with copies such as ".corrupt" or
    // ".corrupt.1".
    if (entry.path().string().rfind(file, 0) == 0) names.push_back(entry.path());
  }
  // Directory iteration has no fixed order, and the lists taken before and after are compared
  // element by element.
  std::sort(names.begin(), names.end());
  return names;
}

// A store that follows another one's saves takes each new record once, and keeps what it has
// through whatever cannot be read, leaving the file as it is and setting nothing aside.
TEST_F(StoreTest, ReloadTakesWhatIsSavedAndKeepsItsOwnThroughWhatCannotBeRead) {
  Configuration saved;
  saved.counts["angel"] = 6;
  saved.swimmer = true;
  const std::string path = domain().filePath();
  fs::create_directories(fs::path(path).parent_path());
  std::mt19937 random(7);
  std::string garbage(4096, '\0');
  for (char& byte : garbage) byte = static_cast<char>(random());

  // Opened while the domain is empty, so it holds the defaults and the first case is real news to
  // it.
  AquariumStore follower(domain());
  int told = 0, changed = 0;
  follower.subscribe([&] { ++told; });
  follower.changed = [&] { ++changed; };
  struct Case {
    const char* what;
    std::function<void()> leave;  // what the file holds next
    bool readable;
    Configuration expected;
    int newsExpected;
  };
  // The order matters, because the follower carries its configuration from case to case: the junk
  // cases must still show the saved one. A missing file, unlike an unreadable one, counts as
  // readable and empty, so the last case returns to the defaults and is told once.
  const std::vector<Case> cases = {
      {"another store's save", [&] { AquariumStore(domain()).setConfig(saved); }, true, saved, 1},
      {"the same save again", [&] { AquariumStore(domain()).setConfig(saved); }, true, saved, 0},
      {"a file of junk", [&] { std::ofstream(path, std::ios::binary) << garbage; }, false, saved,
       0},
      {"a record of junk", [&] { storeBytes("{\"counts\":"); }, false, saved, 0},
      {"text instead of a record", [&] { domain().setString(AquariumStore::key, saved.encode()); },
       false, saved, 0},
      {"no file", [&] { fs::remove(path); }, true, Configuration(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.leave();
    // Both snapshots come after leave(), which changes the file and opens other stores that may
    // set copies aside; only what reload does is measured.
    const std::string bytes = fileText(path);
    const auto keptBefore = fileAndCopies(path);
    // Reset after leave() so that the counts cover this one reload.
    told = changed = 0;
    EXPECT_EQ(follower.reload(), c.readable);
    EXPECT_EQ(follower.config(), c.expected);
    EXPECT_EQ(told, c.newsExpected);
    EXPECT_EQ(changed, c.newsExpected);
    EXPECT_EQ(fileText(path), bytes);
    EXPECT_EQ(fileAndCopies(path), keptBefore) << "nothing set aside";
  }
}

TEST(Preferences, SuiteNamesCannotEscapeTheFolder) {
  EXPECT_FALSE(Preferences::suite(""));
  EXPECT_FALSE(Preferences::suite("../evil"));
  EXPECT_FALSE(Preferences::suite("a/b"));
  // Removal applies the same check to names, where a path out of the folder would reach a file
  // that is not this domain's.
  EXPECT_FALSE(Preferences::removeDomain("../ximo"));
}

}  // namespace
}  // namespace ximo
