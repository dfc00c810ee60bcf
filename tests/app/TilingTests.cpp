// The tank under a tiling window manager: headless sway, with the tank through XWayland and as a
// native Wayland client. It floats at the stored width, exactly 2:1, and closing it leaves the
// stored width as it was. sway refuses to run as root, so as root the compositor, its clients and
// swaymsg run as "nobody", with a copy of the program in a folder of that user's.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QSettings>
#include <nlohmann/json.hpp>

#include "XSession.h"

namespace ximo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

const bool asRoot = ::getuid() == 0;
constexpr int storedWidth = 640;

// The command's words, run as "nobody" when the tests run as root.
std::vector<std::string> asUser(std::vector<std::string> command) {
  if (asRoot) {
    command.insert(command.begin(),
                   {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  return command;
}

bool installed(const std::string& program) {
  return !shell("command -v " + program).empty();
}

// A sway-managed window's container: its kind ("con" when tiled, "floating_con" when floating)
// and its size.
struct Container {
  std::string type;
  int width = 0, height = 0;
};

std::optional<Container> containerOf(const json& node, pid_t pid) {
  if (node.value("pid", 0) == pid) {
    return Container{node.value("type", ""), node["rect"].value("width", 0),
                     node["rect"].value("height", 0)};
  }
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const json& child : node.value(children, json::array())) {
      if (auto found = containerOf(child, pid)) return found;
    }
  }
  return std::nullopt;
}

// A headless sway with XWayland on its own runtime folder, and a copy of the program (with its
// resources, found beside it) that its user can run.
class SwaySession {
 public:
  explicit SwaySession(const TempHome& home)
      : home_(home), swaySocket_((home.path() / "run/sway-ipc.sock").string()) {
    fs::copy_file(XIMO_PROGRAM, program());
    fs::copy(fs::path(XIMO_PROGRAM).parent_path() / "resources", home.path() / "resources",
             fs::copy_options::recursive);
    // Written by sway's first command, once the compositor and its X socket are up.
    std::ofstream(home.path() / "sway.conf")
        << "xwayland enable\n"
        << "exec printenv WAYLAND_DISPLAY DISPLAY > " << (home.path() / "names.new") << " && mv "
        << (home.path() / "names.new") << ' ' << (home.path() / "names") << '\n';
    giveAway(home.path());
    compositor_ = std::make_unique<Process>(
        asUser({"sway", "-c", (home.path() / "sway.conf").string()}), home,
        std::vector<std::string>{"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                                 "WLR_RENDERER=pixman", "HOME=" + home.path().string(),
                                 "WAYLAND_DISPLAY=", "DISPLAY=", "SWAYSOCK=" + swaySocket_});
    if (!waitUntil([&] { return fs::exists(home.path() / "names"); }, 20s)) return;
    std::ifstream names(home.path() / "names");
    std::getline(names, waylandName_);
    std::getline(names, display_);
  }
  ~SwaySession() {
    if (compositor_->pid() > 0) ::kill(compositor_->pid(), SIGTERM);
    compositor_->waitForExit(10s);
  }

  bool running() const { return !display_.empty(); }
  std::string errorOutput() const { return compositor_->errorOutput(); }
  fs::path program() const { return home_.path() / "ximo"; }
  // The tank as an X11 client through XWayland ("xcb") or as a native Wayland client.
  std::unique_ptr<Process> startTank(const std::string& platform) const {
    return std::make_unique<Process>(
        asUser({program().string()}), home_,
        std::vector<std::string>{
            "QT_QPA_PLATFORM=" + platform, "DISPLAY=" + display_, "WAYLAND_DISPLAY=" + waylandName_,
            "HOME=" + home_.path().string(),
            // No session bus: nothing is started to provide one.
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home_.path() / "run/no-bus").string()});
  }
  // The container sway keeps for the process's window, once it has one.
  std::optional<Container> container(pid_t pid) const {
    const json tree = json::parse(swaymsg("-t get_tree"), nullptr, false);
    if (tree.is_discarded()) return std::nullopt;
    return containerOf(tree, pid);
  }
  // Closes the process's windows as the manager's close command does.
  void close(pid_t pid) const { swaymsg("'[pid=" + std::to_string(pid) + "] kill'"); }

  // Hands the folder and everything in it to the user the session runs as.
  static void giveAway(const fs::path& folder) {
    if (!asRoot) return;
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
    }
  }

 private:
  std::string swaymsg(const std::string& arguments) const {
    std::string command;
    for (const std::string& word : asUser({"env", "SWAYSOCK=" + swaySocket_, "swaymsg"}))
      command += word + ' ';
    return shell(command + arguments);
  }

  const TempHome& home_;
  std::unique_ptr<Process> compositor_;
  const std::string swaySocket_;
  std::string waylandName_, display_;
};

// The width the configuration stores (0 when none).
int widthStored(const TempHome& home) {
  QSettings settings(QString::fromStdString((home.path() / "config/ximo/ximo.conf").string()),
                     QSettings::IniFormat);
  const json configuration =
      json::parse(settings.value("aquarium.v1").toByteArray().toStdString(), nullptr, false);
  if (configuration.is_discarded()) return 0;
  return configuration.value("windowWidth", 0);
}

class TilingTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!installed("sway") || !installed("Xwayland")) {
      GTEST_SKIP() << "sway and Xwayland are needed (Debian: sway, xwayland)";
    }
    std::string configuration = emptyTank;
    configuration.insert(configuration.size() - 1,
                         R"(,"windowWidth":)" + std::to_string(storedWidth));
    home_.writeConfiguration(configuration);
    sway_ = std::make_unique<SwaySession>(home_);
    ASSERT_TRUE(sway_->running()) << "sway did not start:\n" << sway_->errorOutput();
  }

  TempHome home_;
  std::unique_ptr<SwaySession> sway_;
};

TEST_P(TilingTest, TheTankFloatsAtTwoToOneAndKeepsTheStoredWidth) {
  const auto tank = sway_->startTank(GetParam());
  std::optional<Container> container;
  ASSERT_TRUE(
      waitUntil([&] { return (container = sway_->container(tank->pid())).has_value(); }, 30s))
      << "no window of the tank under sway:\n"
      << tank->errorOutput();
  // The manager may settle the window's size a moment after it appears.
  waitUntil(
      [&] {
        container = sway_->container(tank->pid());
        return container && container->type == "floating_con" && container->width == storedWidth &&
               container->height == storedWidth / 2;
      },
      10s);
  ASSERT_TRUE(container) << "the tank's window went away";
  EXPECT_EQ(container->type, "floating_con")
      << "tiled at " << container->width << " × " << container->height;
  EXPECT_EQ(container->width, storedWidth) << "not at the stored width";
  EXPECT_EQ(container->width, 2 * container->height)
      << container->width << " × " << container->height;
  std::printf("%s: %s %d × %d\n", GetParam(), container->type.c_str(), container->width,
              container->height);
  sway_->close(tank->pid());
  EXPECT_EQ(tank->waitForExit(20s), 0) << tank->errorOutput();
  EXPECT_EQ(widthStored(home_), storedWidth);
}

INSTANTIATE_TEST_SUITE_P(XWaylandAndNative, TilingTest, ::testing::Values("xcb", "wayland"));

}  // namespace
}  // namespace ximo::testing
