// Launching, finding, driving and photographing the real tank window.
#include "XSession.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <xcb/xcb.h>
#include <QSettings>

// Drives the tank program as a user would and measures what it shows. Programs are spawned with
// their environment pointed into a temporary home, on the current X display or inside a private
// compositor session that redirects this process's DISPLAY and XAUTHORITY. Windows are then found
// by title and handled by their decimal ids, with input and screenshots going through command-line
// tools and window properties through xcb. Both routes read DISPLAY at each call, so a session
// must be up before any window is looked for. Most waits poll against a deadline.
extern char** environ;

namespace ximo::testing {

// Runs the command through the system shell, so arguments with special characters need quoting.
// Error output and exit status are dropped; callers can judge only by the text, and an empty
// string may mean failure or simply no output.
std::string shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  return output;
}

void sleepFor(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

TempHome::TempHome() {
  std::filesystem::create_directories(path() / "config");
  std::filesystem::create_directories(path() / "run");
  // The XDG specification wants the runtime folder to be accessible to its owner alone, and
  // programs may refuse one with wider permissions.
  std::filesystem::permissions(path() / "run", std::filesystem::perms::owner_all);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Process sets XDG_CONFIG_HOME to the config folder, so this path is where a child's own QSettings
// for ximo/ximo would look. Write it before launching a program that reads its settings at start.
void TempHome::writeConfiguration(const std::string& json) const {
  QSettings settings(QString::fromStdString((path() / "config/ximo/ximo.conf").string()),
                     QSettings::IniFormat);
  settings.setValue("aquarium.v1", QByteArray::fromStdString(json));
  settings.sync();
}

// Spawns the program found through PATH, with standard output discarded and error output kept in a
// file. The argument list must not be empty, since its first entry is the program. A failed launch
// does not throw; it leaves pid_ at -1, which the destructor and waitForExit take as nothing to
// do.
Process::Process(const std::vector<std::string>& arguments, const TempHome& home,
                 const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> environment;
  // Copied at launch time, so a DISPLAY set by a GnomeSession reaches the processes started after
  // it.
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  // Later entries replace earlier ones of the same name.
  const auto set = [&environment](const std::string& variable) {
    // The '=' stays in the name so that only the exact variable matches: "DISPLAY=:5" removes
    // "DISPLAY=:0" but leaves "WAYLAND_DISPLAY=..." alone. Every entry passed in must therefore
    // contain an '='.
    const std::string name = variable.substr(0, variable.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    environment.push_back(variable);
  };
  set("XDG_CONFIG_HOME=" + (home.path() / "config").string());
  set("XDG_RUNTIME_DIR=" + (home.path() / "run").string());
  // Drops an inherited platform choice, so that Qt picks one from the displays offered. This has
  // to come before the extra variables, or a platform requested by the caller would be removed
  // too.
  std::erase_if(environment,
                [](const std::string& e) { return e.rfind("QT_QPA_PLATFORM=", 0) == 0; });
  for (const std::string& variable : extraEnvironment) set(variable);
  std::vector<char*> argv, envp;
  // These pointers lead into the strings of both vectors, which must stay unchanged until the
  // spawn has returned.
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  for (const auto& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Shared by all instances, so several processes in one home write to separate files: stderr-1,
  // stderr-2 and so on.
  static int started = 0;
  errorFile_ = home.path() / ("stderr-" + std::to_string(++started));
  posix_spawn_file_actions_addopen(&actions, 2, errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // The pid is unspecified after a failed spawn, hence the explicit -1.
  if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

// Reads the file afresh on each call, so it can be polled while the process is still running, as
// GnomeSession does.
std::string Process::errorOutput() const {
  std::ifstream file(errorFile_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

Process::~Process() {
  // Once status_ is set the process has been reaped and its pid may belong to another one, so it
  // must not be signalled.
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGKILL);
  // Reaps the killed child, which would otherwise stay behind as a zombie.
  waitpid(pid_, nullptr, 0);
}

// Polls without blocking and checks at least once, even with a zero timeout. The status is kept
// because a child can be reaped only once; later calls return the stored value. An empty result
// means still running at the deadline or never started.
std::optional<int> Process::waitForExit(std::chrono::milliseconds timeout) {
  if (status_ || pid_ <= 0) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // An exit code stays as it is and a signal becomes negative: exit(3) gives 3, a death by
      // SIGKILL gives -9.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      return status_;
    }
    sleepFor(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

// User plus system time, converted from clock ticks: at 100 ticks per second, 150 and 50 ticks
// give 2.0. Call it only before the process has been reaped, as its /proc entry disappears then.
double Process::cpuSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name (which may hold spaces) start at the closing parenthesis.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // Counts as the proc manual does: pid is 1, the command name 2, and the state letter after the
  // parenthesis is 3. User time is then field 14 and system time field 15.
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stoll(field);
    if (index == 15) {
      stime = std::stoll(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

namespace {

// Whether a window manager has announced itself on the root window (EWMH).
bool windowManagerRunning() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even on failure, and that object still has to be released.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  const char name[] = "_NET_SUPPORTING_WM_CHECK";
  // The 1 asks for the atom only if it already exists; a name nobody has interned comes back as
  // none and means no manager has announced itself.
  auto* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
  bool running = false;
  if (atom && atom->atom != XCB_ATOM_NONE) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    // One window id takes 4 bytes; a missing property gives a reply of length 0.
    running = property && xcb_get_property_value_length(property) == 4;
    std::free(property);
  }
  std::free(atom);
  xcb_disconnect(connection);
  return running;
}

}  // namespace

// The manager lives as long as the returned object, whose destructor kills it. After the deadline
// it is returned all the same.
std::unique_ptr<Process> startWindowManager(const TempHome& home) {
  auto manager = std::make_unique<Process>(std::vector<std::string>{"openbox"}, home);
  // openbox can take seconds to start on a loaded machine; a tank launched before would be left
  // unmanaged.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!windowManagerRunning() && std::chrono::steady_clock::now() < deadline) {
    sleepFor(std::chrono::milliseconds(25));
  }
  sleepFor(std::chrono::milliseconds(300));  // let it finish taking over the screen
  return manager;
}

// Brings up the bus, then the compositor, then the X display, each needing the one before. All
// waits share a single deadline of 20 seconds, so a slow step leaves less time for the next.
GnomeSession::GnomeSession(const TempHome& home) {
  const std::filesystem::path run = home.path() / "run";
  busAddress_ = "unix:path=" + (run / "bus").string();
  bus_ = std::make_unique<Process>(
      std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + busAddress_},
      home);
  waylandName_ = "ximo-" + std::to_string(getpid());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The compositor is given this address, so the socket must exist before it is launched.
  while (!std::filesystem::exists(run / "bus") && std::chrono::steady_clock::now() < deadline) {
    sleepFor(std::chrono::milliseconds(50));
  }
  compositor_ = std::make_unique<Process>(
      std::vector<std::string>{"mutter", "--wayland", "--headless", "--virtual-monitor", "1440x900",
                               "--wayland-display=" + waylandName_},
      home, std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + busAddress_, "DISPLAY="});
  // It names its XWayland display in its log and writes the server's cookie into the folder.
  const std::string marker = "Using public X11 display :";
  // display_ is assigned last, so a non-empty value means that the log line, the cookie file and
  // the Wayland socket have all been found.
  while (display_.empty() && std::chrono::steady_clock::now() < deadline) {
    sleepFor(std::chrono::milliseconds(100));
    const std::string log = compositor_->errorOutput();
    const auto at = log.find(marker);
    if (at == std::string::npos) continue;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(run, error)) {
      if (entry.path().filename().string().rfind(".mutter-Xwaylandauth", 0) == 0) {
        xauthority_ = entry.path().string();
      }
    }
    if (xauthority_.empty() || !std::filesystem::exists(run / waylandName_)) continue;
    // atoi stops at the first character that is not a digit, so ":1" followed by other text gives
    // ":1".
    display_ = ":" + std::to_string(std::atoi(log.c_str() + at + marker.size()));
  }
  if (!running()) return;
  if (const char* value = std::getenv("DISPLAY")) previousDisplay_ = value;
  if (const char* value = std::getenv("XAUTHORITY")) previousXauthority_ = value;
  // Changes this process's own environment, which shell(), the xcb helpers and later launches all
  // use.
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("XAUTHORITY", xauthority_.c_str(), 1);
  // XWayland starts on the first client: wait until one gets through.
  while (shell("xdotool getdisplaygeometry").empty() &&
         std::chrono::steady_clock::now() < deadline) {
    sleepFor(std::chrono::milliseconds(100));
  }
}

GnomeSession::~GnomeSession() {
  if (running()) {
    setenv("DISPLAY", previousDisplay_.c_str(), 1);
    // Nothing was saved, so the variable is removed and clients fall back to their default cookie
    // file.
    if (previousXauthority_.empty()) {
      unsetenv("XAUTHORITY");
    } else {
      setenv("XAUTHORITY", previousXauthority_.c_str(), 1);
    }
  }
  // The compositor is a client of the bus, so it goes first.
  compositor_.reset();
  bus_.reset();
}

std::vector<std::string> GnomeSession::x11Environment() const {
  return {"DISPLAY=" + display_, "XAUTHORITY=" + xauthority_, "WAYLAND_DISPLAY=" + waylandName_,
          "DBUS_SESSION_BUS_ADDRESS=" + busAddress_};
}

// The empty DISPLAY replaces the inherited one, leaving the program only the Wayland socket to
// connect to.
std::vector<std::string> GnomeSession::waylandEnvironment() const {
  return {"DISPLAY=", "WAYLAND_DISPLAY=" + waylandName_, "DBUS_SESSION_BUS_ADDRESS=" + busAddress_};
}

std::optional<std::string> findTankWindow(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    std::istringstream ids(shell("xdotool search --onlyvisible --name '^汐沫$'"));
    std::string id;
    if (ids >> id) return id;
    sleepFor(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

// Needs both a drawn picture and the expected minimum size in the window's hints. The picture is
// cut from a shot of the whole screen, so anything covering the window is counted as well.
bool waitUntilTankReady(const std::string& window, std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        // Drawn: a picture of many colours, not an empty or uniform surface.
        return distinctColours(screenshot(windowGeometry(window))) > 500 &&
               windowSizeHints(window).minimum == smallestTank;
      },
      timeout);
}

// Parses lines such as "WIDTH=640". If the tool prints nothing, for example because the window is
// gone, the result is an empty rectangle at 0,0.
QRect windowGeometry(const std::string& window) {
  std::istringstream lines(shell("xdotool getwindowgeometry --shell " + window));
  int x = 0, y = 0, width = 0, height = 0;
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (name == "X") x = value;
    if (name == "Y") y = value;
    if (name == "WIDTH") width = value;
    if (name == "HEIGHT") height = value;
  }
  return QRect(x, y, width, height);
}

std::vector<std::string> programWindows() {
  std::istringstream ids(shell("xdotool search --onlyvisible --name '^汐沫$'"));
  std::vector<std::string> windows;
  for (std::string id; ids >> id;) windows.push_back(id);
  return windows;
}

// Compares text, so the id must be in the decimal form that xdotool prints.
bool windowVisible(const std::string& window) {
  const auto windows = programWindows();
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

namespace {

// One 32-bit-item property of a window, as a list of items.
std::vector<std::uint32_t> windowProperty(const std::string& window, const char* name,
                                          xcb_atom_t type) {
  std::vector<std::uint32_t> items;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return items;
  }
  auto* atom = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (atom && atom->atom != XCB_ATOM_NONE) {
    // The 64 counts 32-bit units, so at most 64 items are read and a longer list is cut short.
    auto* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(std::stoul(window)), atom->atom,
                         type, 0, 64),
        nullptr);
    if (property && property->format == 32) {
      const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(property));
      // The length is in bytes: 60 bytes make 15 items.
      items.assign(values, values + xcb_get_property_value_length(property) / 4);
    }
    std::free(property);
  }
  std::free(atom);
  xcb_disconnect(connection);
  return items;
}

std::string atomName(xcb_atom_t atom) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::string name;
  auto* reply = xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr);
  // The name is not null-terminated, so its length has to be passed along.
  if (reply) name.assign(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
  std::free(reply);
  xcb_disconnect(connection);
  return name;
}

}  // namespace

// An empty list can also mean that the window or the display could not be reached.
std::vector<std::string> windowStates(const std::string& window) {
  std::vector<std::string> names;
  for (std::uint32_t atom : windowProperty(window, "_NET_WM_STATE", XCB_ATOM_ATOM)) {
    names.push_back(atomName(atom));
  }
  return names;
}

bool windowHasState(const std::string& window, const std::string& state) {
  const auto states = windowStates(window);
  return std::find(states.begin(), states.end(), state) != states.end();
}

std::vector<std::string> windowTypes(const std::string& window) {
  std::vector<std::string> names;
  for (std::uint32_t atom : windowProperty(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM)) {
    names.push_back(atomName(atom));
  }
  return names;
}

// EWMH orders this list from bottom to top, so the last entry is the topmost window. Ids are
// decimal, comparable with those from findTankWindow.
std::vector<std::string> clientStacking() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // The setup data belongs to the connection, so the root id is copied out before disconnecting.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_disconnect(connection);
  std::vector<std::string> windows;
  for (std::uint32_t window :
       windowProperty(std::to_string(root), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW)) {
    windows.push_back(std::to_string(window));
  }
  return windows;
}

// EWMH uses 0xFFFFFFFF for a window shown on all desktops.
std::optional<std::uint32_t> windowDesktop(const std::string& window) {
  const auto items = windowProperty(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL);
  if (items.empty()) return std::nullopt;
  return items.front();
}

SizeHints windowSizeHints(const std::string& window) {
  // WM_SIZE_HINTS: the flags, then the minimum size at items 5 and 6, the aspect range at 11 … 14.
  constexpr std::uint32_t minSizeFlag = 1u << 4, aspectFlag = 1u << 7;
  const auto items = windowProperty(window, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS);
  SizeHints hints;
  // The highest index read below is 14, so a shorter property leaves the hints at their defaults.
  if (items.size() < 15) return hints;
  // A field counts only if its flag is set; otherwise its contents mean nothing.
  if (items[0] & minSizeFlag) hints.minimum = QSize(int(items[5]), int(items[6]));
  if (items[0] & aspectFlag) hints.aspect = {items[11], items[12], items[13], items[14]};
  return hints;
}

void movePointer(int x, int y) {
  shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
}

void click(int x, int y, int button) {
  movePointer(x, y);
  sleepFor(std::chrono::milliseconds(100));
  shell("xdotool click " + std::to_string(button));
}

// Moves in eight steps so that the program sees a continuous motion rather than one jump. From 0,0
// to 80,40 the first step lands on 10,5 and the last exactly on the target.
void drag(const QPoint& from, const QPoint& to) {
  movePointer(from.x(), from.y());
  sleepFor(std::chrono::milliseconds(150));
  shell("xdotool mousedown 1");
  for (int step = 1; step <= 8; ++step) {
    const QPoint point = from + (to - from) * step / 8;
    sleepFor(std::chrono::milliseconds(40));
    movePointer(point.x(), point.y());
  }
  sleepFor(std::chrono::milliseconds(150));
  shell("xdotool mouseup 1");
}

void key(const std::string& keys) {
  shell("xdotool key " + keys);
}

// Photographs one window by id, or the whole screen for "root". A failed capture gives a null
// image. The result is RGB32 because the pixel functions below read each row as QRgb values.
QImage windowShot(const std::string& window) {
  char name[] = "/tmp/ximo-shot-XXXXXX.png";
  const int fd = mkstemps(name, 4);
  if (fd < 0) return {};
  // Only the unique name is needed; import opens the file itself.
  close(fd);
  shell("import -window " + window + " png:" + name);
  QImage image(QString::fromUtf8(name));
  std::remove(name);
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage screenshot() {
  return windowShot("root");
}

// A null area, as windowGeometry returns for a missing window, makes copy() return the whole
// screen.
QImage screenshot(const QRect& area) {
  return screenshot().copy(area);
}

// Counts pixels where at least one channel differs by more than the threshold: with 10, a
// difference of 10 is ignored and 11 counts. Images of different sizes give -1, so check for that
// before comparing with a limit.
int differingPixels(const QImage& a, const QImage& b, int threshold) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (std::abs(qRed(rowA[x]) - qRed(rowB[x])) > threshold ||
          std::abs(qGreen(rowA[x]) - qGreen(rowB[x])) > threshold ||
          std::abs(qBlue(rowA[x]) - qBlue(rowB[x])) > threshold) {
        ++count;
      }
    }
  }
  return count;
}

// All three channels must be within the tolerance, limits included: red 100 with tolerance 5
// accepts 95 to 105.
int pixelsNear(const QImage& image, QRgb colour, int tolerance) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (std::abs(qRed(row[x]) - qRed(colour)) <= tolerance &&
          std::abs(qGreen(row[x]) - qGreen(colour)) <= tolerance &&
          std::abs(qBlue(row[x]) - qBlue(colour)) <= tolerance) {
        ++count;
      }
    }
  }
  return count;
}

// Exact values are counted, so the slightest shade makes another colour. A null image gives 0.
int distinctColours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    colours.insert(row, row + image.width());
  }
  return static_cast<int>(colours.size());
}

}  // namespace ximo::testing
