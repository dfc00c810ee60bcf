// The single instance against what stands in its way: a tank that is stopped (its queue full or
// not), something else at the socket's path, a runtime folder that takes no lock, a relative
// XDG_RUNTIME_DIR. The later launch is the real program; the running tank is a helper process
// with the same instance code. Each test uses a display name of its own, so no real tank is met.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TemporaryFolder.h"

namespace ximo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A child process with the given environment additions, run in `folder`; its standard output
// and error are files there.
class Child {
 public:
  Child(const std::vector<std::string>& command, const fs::path& folder,
        const std::vector<std::string>& environment)
      : out_(folder / ("out-" + std::to_string(++count_))) {
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(120);
      const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, 1);
      ::dup2(out, 2);
      for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
      std::vector<char*> argv;
      for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~Child() {
    if (status_) return;
    ::kill(pid_, SIGKILL);
    ::kill(pid_, SIGCONT);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }
  std::string output() const {
    std::ifstream file(out_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // The exit status; nothing while it still runs after `timeout` (a guard against a hang).
  std::optional<int> exit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_ && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = WEXITSTATUS(status);
      std::this_thread::sleep_for(20ms);
    }
    return status_;
  }
  bool says(const std::string& text, std::chrono::milliseconds timeout = 20s) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (output().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }

 private:
  static inline int count_ = 0;
  fs::path out_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Connects without accepting until the stopped listener's queue takes no more; the sockets stay
// open while the returned guard lives.
std::vector<int> fillQueue(const std::string& socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  std::vector<int> sockets;
  for (int i = 0; i < 10000; ++i) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      break;
    }
    sockets.push_back(fd);
  }
  return sockets;
}

class InstanceTest : public ::testing::Test {
 protected:
  const testing::TemporaryFolder folder_{"instance"};
  const std::string display_ = ":ximo-instance-test-" + std::to_string(::getpid());
  const fs::path runtime_ = folder_ / "run";
  std::vector<std::string> environment(const std::string& runtime) const {
    return {"DISPLAY=" + display_, "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=" + runtime,
            "XDG_CONFIG_HOME=" + (folder_ / "config").string(), "QT_QPA_PLATFORM="};
  }
  std::unique_ptr<Child> tank(const std::string& runtime) const {
    return std::make_unique<Child>(std::vector<std::string>{XIMO_INSTANCE_PROBE}, folder_.path(),
                                   environment(runtime));
  }
  std::unique_ptr<Child> launch(const std::string& runtime) const {
    return std::make_unique<Child>(std::vector<std::string>{XIMO_PROGRAM}, folder_.path(),
                                   environment(runtime));
  }
  std::string socketPath() const {
    return (runtime_ / ("ximo-tank" + display_ + ".socket")).string();
  }
  void SetUp() override {
    fs::create_directory(runtime_, folder_.path());
    fs::permissions(runtime_, fs::perms::owner_all);
  }
};

// A tank that does not answer is reported and the launch fails; one that answers is raised.
TEST_F(InstanceTest, ALaunchRaisesTheTankOrSaysItDoesNotAnswer) {
  struct Case {
    const char* name;
    std::function<std::vector<int>(Child& tank)> hinder;  // what keeps the tank from answering
    int status;
    const char* said;  // a part of the launch's standard error or the tank's output
  };
  const Case cases[] = {
      {"a running tank", [](Child&) { return std::vector<int>{}; }, 0, "raised"},
      {"a stopped tank",
       [](Child& tank) {
         ::kill(tank.pid(), SIGSTOP);
         return std::vector<int>{};
       },
       1, "汐沫已在运行，但没有响应。"},
      {"a stopped tank whose queue is full",
       [this](Child& tank) {
         ::kill(tank.pid(), SIGSTOP);
         return fillQueue(socketPath());
       },
       1, "汐沫已在运行，但没有响应。"},
  };
  for (const Case& c : cases) {
    const auto running = tank(runtime_.string());
    ASSERT_TRUE(running->says("listening")) << c.name << ": " << running->output();
    const std::vector<int> queue = c.hinder(*running);
    const auto later = launch(runtime_.string());
    EXPECT_EQ(later->exit(40s), c.status) << c.name << ": " << later->output();
    EXPECT_TRUE(later->output().find(c.said) != std::string::npos ||
                running->output().find(c.said) != std::string::npos)
        << c.name << ": " << later->output();
    for (const int fd : queue) ::close(fd);
  }
}

// Something else at the socket's path: the tank runs and says that later launches cannot raise
// it; a later launch says the tank does not answer.
TEST_F(InstanceTest, AFolderAtTheSocketsPathIsReportedByBoth) {
  fs::create_directory(socketPath());
  const auto running = tank(runtime_.string());
  ASSERT_TRUE(running->says("无法在 " + socketPath() + " 上接收再次启动的请求"))
      << running->output();
  const auto later = launch(runtime_.string());
  EXPECT_EQ(later->exit(40s), 1) << later->output();
  EXPECT_NE(later->output().find("汐沫已在运行，但没有响应。"), std::string::npos)
      << later->output();
  EXPECT_TRUE(fs::is_directory(socketPath())) << "what stood there is left alone";
}

// A runtime folder that takes no lock is not taken for a running tank: the launch goes on (here
// to the display, which it lacks) and says that it runs without the single instance.
TEST_F(InstanceTest, ARuntimeFolderThatTakesNoLockIsSaidAndTheLaunchGoesOn) {
  const fs::path file = folder_.write("not-a-folder", "");
  const auto later = launch(file.string());
  EXPECT_EQ(later->exit(40s), 1) << later->output();
  const std::string said = later->output();
  EXPECT_NE(said.find("汐沫：无法在运行时文件夹 " + file.string() +
                      " 中创建锁文件，本次启动不检查鱼缸是否已在运行。\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("无法连接到显示服务器"), std::string::npos) << said;
}

// A relative XDG_RUNTIME_DIR counts as unset: nothing is made in the working folder, and a later
// launch with the same setting finds the tank.
TEST_F(InstanceTest, ARelativeRuntimeFolderCountsAsUnset) {
  const auto running = tank("run");
  ASSERT_TRUE(running->says("listening")) << running->output();
  EXPECT_TRUE(fs::is_empty(runtime_));
  const auto later = launch("run");
  EXPECT_EQ(later->exit(40s), 0) << later->output();
  EXPECT_TRUE(running->says("raised"));
}

}  // namespace
}  // namespace ximo
