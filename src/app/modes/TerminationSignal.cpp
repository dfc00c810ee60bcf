// The self-pipe that turns a termination signal into the event loop's quit.
#include "app/modes/TerminationSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace ximo {

namespace {

int pipeEnds[2] = {-1, -1};  // written by the handler, read by the event loop
constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
}

}  // namespace

TerminationSignal::TerminationSignal() {
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [] {
    char byte;
    while (::read(pipeEnds[0], &byte, 1) > 0) {
    }
    QCoreApplication::exit(0);  // quit() would first ask every window to close
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : handledSignals) sigaction(signal, &action, nullptr);
}

TerminationSignal::~TerminationSignal() {
  for (int signal : handledSignals) std::signal(signal, SIG_DFL);
  delete notifier_;
  for (int& end : pipeEnds) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

}  // namespace ximo
