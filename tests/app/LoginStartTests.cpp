// Start at login against a temporary configuration folder: the entry's text and quoting, writing
// and removing it, failures that leave everything as it was, and the menu item that drives it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/chrome/TankMenus.h"
#include "app/rules/LoginStart.h"
#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"

namespace ximo {
namespace {

// Checks the login entry both as text and as a file. The fixture points XDG_CONFIG_HOME at a
// temporary folder before each test body runs, so the functions under test and entryPath() work on
// the same file. The tests compare what those functions return with the bytes on disk, read back
// by contents(). The last test goes through the menu action instead and checks the file and the
// check mark together. The variable belongs to the whole process, so the destructor puts it back
// for the tests that follow.
class LoginStartTest : public testing::Test {
 protected:
  // The old value is captured in the initializer list, before the body overwrites it.
  LoginStartTest() : previous_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
  }
  ~LoginStartTest() override {
    // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
    // either way it ends up unset.
    if (previous_.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", previous_);
    }
  }

  // Spelled out by hand rather than taken from loginStartPath(), so that a wrong path there shows
  // as a mismatch.
  QString entryPath() const { return config_.path() + QStringLiteral("/autostart/ximo.desktop"); }

  QTemporaryDir config_;
  QByteArray previous_;
};

// Gives an empty array when the file can't be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(LoginStartEntry, QuotesTheProgramPathForExec) {
  struct Case {
    const char* program;
    const char* exec;
  };
  // Two layers of escaping meet here. Exec quoting puts a backslash before a quote, dollar,
  // backtick or backslash, and the entry file's string rules then double each backslash. So a
  // quote gets two backslashes before it, and a single backslash becomes four. A percent sign is
  // doubled because % starts a field code.
  const Case cases[] = {
      {"/usr/bin/ximo", R"(Exec="/usr/bin/ximo")"},
      {"/home/a b/ximo", R"(Exec="/home/a b/ximo")"},
      {R"(/tmp/q"uote/ximo)", R"(Exec="/tmp/q\\"uote/ximo")"},
      {"/tmp/$HOME/`id`/ximo", R"(Exec="/tmp/\\$HOME/\\`id\\`/ximo")"},
      {R"(/tmp/back\slash/ximo)", R"(Exec="/tmp/back\\\\slash/ximo")"},
      {"/tmp/100%u/ximo", R"(Exec="/tmp/100%%u/ximo")"},
  };
  for (const Case& c : cases) {
    const QString entry = loginStartEntry(QString::fromUtf8(c.program));
    // Whole lines are compared, so anything extra after the quoted path would fail too.
    EXPECT_TRUE(entry.split(u'\n').contains(QString::fromUtf8(c.exec))) << entry.toStdString();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
  }
  // A newline would end the Exec line and turn the rest of the path into a key of its own, so no
  // entry is made at all.
  EXPECT_TRUE(loginStartEntry(QStringLiteral("/tmp/line\nExec=rm/ximo")).isEmpty());
}

TEST_F(LoginStartTest, WritesAValidEntryAndRemovesIt) {
  EXPECT_EQ(loginStartPath(), entryPath());
  EXPECT_FALSE(startsAtLogin());
  const QString program = QStringLiteral("/opt/my apps/ximo");
  EXPECT_EQ(setStartsAtLogin(true, program), std::nullopt);
  EXPECT_TRUE(startsAtLogin());
  EXPECT_EQ(contents(entryPath()), loginStartEntry(program).toUtf8());

  // The validator is optional: where it isn't installed, this step is left out and the rest still
  // runs.
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (!validator.isEmpty()) {
    QProcess validate;
    validate.start(validator, {entryPath()});
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
  }

  EXPECT_EQ(setStartsAtLogin(false, program), std::nullopt);
  EXPECT_FALSE(startsAtLogin());
  EXPECT_EQ(setStartsAtLogin(false, program), std::nullopt);  // already gone
}

TEST_F(LoginStartTest, FailuresSayWhatFailedAndChangeNothing) {
  // The autostart folder is a file: nothing can be written beneath it.
  QFile blocker(config_.path() + QStringLiteral("/autostart"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  // Known bytes show whether the failed write touched the file.
  blocker.write("keep");
  blocker.close();
  const auto writeFailure = setStartsAtLogin(true, QStringLiteral("/usr/bin/ximo"));
  ASSERT_TRUE(writeFailure);
  EXPECT_TRUE(writeFailure->startsWith(QStringLiteral("无法写入登录启动项")))
      << writeFailure->toStdString();
  EXPECT_EQ(contents(blocker.fileName()), "keep");
  EXPECT_FALSE(startsAtLogin());
  // The file has to go before mkpath can create a folder of the same name.
  ASSERT_TRUE(blocker.remove());

  // The entry's name is taken by a folder with a file in it: it is not removed.
  ASSERT_TRUE(QDir().mkpath(entryPath()));
  QFile inside(entryPath() + QStringLiteral("/mine"));
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
  inside.close();
  const auto removeFailure = setStartsAtLogin(false, QStringLiteral("/usr/bin/ximo"));
  ASSERT_TRUE(removeFailure);
  EXPECT_TRUE(removeFailure->startsWith(QStringLiteral("无法删除登录启动项")));
  EXPECT_TRUE(inside.exists());

  // A path with a newline has no entry text, so switching on must report a failure; its wording is
  // left open.
  const auto pathFailure = setStartsAtLogin(true, QStringLiteral("/tmp/a\nb"));
  ASSERT_TRUE(pathFailure);
}

// A link at the entry's name is replaced by the entry (and removed with it); what it points to,
// there or not, is never written or removed.
TEST_F(LoginStartTest, ALinkAtTheEntrysNameIsReplacedNeverFollowed) {
  const QString program = QStringLiteral("/usr/bin/ximo");
  ASSERT_TRUE(QDir().mkpath(config_.path() + QStringLiteral("/autostart")));
  const struct {
    const char* name;
    QString target;
    QByteArray targetBytes;  // what the target holds before; empty when there is none
  } cases[] = {
      {"a link to a file", config_.path() + QStringLiteral("/elsewhere"), "keep"},
      {"a link to nothing", config_.path() + QStringLiteral("/not-there"), ""},
  };
  for (const auto& c : cases) {
    if (!c.targetBytes.isEmpty()) {
      QFile target(c.target);
      ASSERT_TRUE(target.open(QIODevice::WriteOnly));
      target.write(c.targetBytes);
    }
    // QFile::link fails when the name is taken, so each pass relies on the one before having left
    // entryPath() free.
    ASSERT_TRUE(QFile::link(c.target, entryPath())) << c.name;
    EXPECT_EQ(setStartsAtLogin(true, program), std::nullopt) << c.name;
    EXPECT_FALSE(QFileInfo(entryPath()).isSymLink()) << c.name;
    EXPECT_EQ(contents(entryPath()), loginStartEntry(program).toUtf8()) << c.name;
    // contents() can't tell a missing target from an empty one, so existence is compared as well:
    // true for the "keep" file, false for the dangling link.
    EXPECT_EQ(QFileInfo::exists(c.target), !c.targetBytes.isEmpty()) << c.name;
    EXPECT_EQ(contents(c.target), c.targetBytes) << c.name;

    // The regular file written above makes way for a second link, this time to try removal.
    ASSERT_TRUE(QFile::remove(entryPath()));
    ASSERT_TRUE(QFile::link(c.target, entryPath())) << c.name;
    EXPECT_EQ(setStartsAtLogin(false, program), std::nullopt) << c.name;
    // isSymLink looks at the name itself. An existence check would follow the link and be false
    // for a dangling one even if it were still there.
    EXPECT_FALSE(QFileInfo(entryPath()).isSymLink()) << c.name << ": the link is removed";
    EXPECT_EQ(contents(c.target), c.targetBytes) << c.name;
  }
  // Hidden and System are included because a plain Files listing leaves out dot files and broken
  // links.
  EXPECT_EQ(QDir(config_.path() + QStringLiteral("/autostart"))
                .entryList(QDir::Hidden | QDir::Files | QDir::System)
                .size(),
            0)
      << "no temporary file is left";
}

TEST_F(LoginStartTest, TheMenuItemWritesRemovesAndShowsTheEntry) {
  const ScratchDomain domain("ximo-app-login-start-tests.");
  AquariumStore store(domain.open());
  // No commands are set, so the item has to do its work without one.
  TankMenus menus(store, TankCommands{});
  QAction& item = menus.startAtLoginAction();
  EXPECT_TRUE(item.isCheckable());
  EXPECT_FALSE(item.isChecked());

  item.trigger();
  EXPECT_TRUE(QFile::exists(entryPath()));
  EXPECT_TRUE(item.isChecked());
  // The path is compared unescaped, which holds as long as it has none of the characters that Exec
  // quoting changes.
  EXPECT_TRUE(
      contents(entryPath()).contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8()));

  // Removed behind the program's back: the check mark follows the file when the menu opens.
  ASSERT_TRUE(QFile::remove(entryPath()));
  emit menus.applicationMenu().aboutToShow();
  EXPECT_FALSE(item.isChecked());
  // trigger() flips the check mark, so the refreshed, unchecked state is what makes this click
  // write the entry again and the next one remove it.
  item.trigger();
  EXPECT_TRUE(item.isChecked());
  item.trigger();
  EXPECT_FALSE(QFile::exists(entryPath()));
  EXPECT_FALSE(item.isChecked());
}

}  // namespace
}  // namespace ximo
