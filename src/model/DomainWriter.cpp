// DomainWriter: one thread per domain, a slot for the newest unwritten values, and a generation
// count so that a flush knows when what it waited for has been tried.
#include "model/DomainWriter.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

#include "model/DomainFile.h"

namespace ximo {

struct DomainWriter::State {
  const QString path;
  std::mutex mutex;
  std::condition_variable wake;
  std::optional<QVariantMap> pending;
  std::uint64_t asked = 0;  // writes asked for
  std::uint64_t tried = 0;  // the newest of them that has been tried
  bool started = false;
  bool stopping = false;
  bool keepsUnreadable;  // only the writer's thread changes it after construction
  std::optional<std::string> failure;
  std::function<void()> failureChanged;  // cleared when the writer's owner goes away

  State(QString file, std::function<void()> changed, bool keeps)
      : path(std::move(file)), keepsUnreadable(keeps), failureChanged(std::move(changed)) {
    if (keepsUnreadable) failure = domainfile::keptUnreadable(path).toStdString();
  }

  void run() {
    for (;;) {
      QVariantMap values;
      std::uint64_t generation = 0;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return pending || stopping; });
        if (!pending) return;
        values = std::move(*pending);
        pending.reset();
        generation = asked;
      }
      std::optional<QString> problem;
      if (keepsUnreadable) problem = domainfile::keepBeforeReplacing(path);
      keepsUnreadable = problem.has_value();
      if (!problem) problem = domainfile::write(path, values);
      std::lock_guard lock(mutex);
      tried = generation;
      std::optional<std::string> text;
      if (problem) text = problem->toStdString();
      if (text != failure) {
        failure = text;
        if (text) std::fprintf(stderr, "汐沫：设置无法保存：%s\n", text->c_str());
        if (failureChanged) failureChanged();
      }
      wake.notify_all();
    }
  }
};

DomainWriter::DomainWriter(QString path, std::function<void()> failureChanged, bool keepsUnreadable)
    : state_(std::make_shared<State>(std::move(path), std::move(failureChanged), keepsUnreadable)) {
}

DomainWriter::~DomainWriter() {
  flush(quitPatience);
  std::lock_guard lock(state_->mutex);
  state_->stopping = true;
  state_->failureChanged = nullptr;
  state_->wake.notify_all();
}

void DomainWriter::write(QVariantMap values) {
  std::lock_guard lock(state_->mutex);
  state_->pending = std::move(values);
  ++state_->asked;
  if (!state_->started) {
    // The thread holds the state, so a write still stuck when the writer goes away stays valid.
    std::thread([state = state_] { state->run(); }).detach();
    state_->started = true;
  }
  state_->wake.notify_all();
}

bool DomainWriter::flush(std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  const bool tried =
      state_->wake.wait_for(lock, timeout, [this] { return state_->tried == state_->asked; });
  return tried && !state_->failure;
}

std::optional<std::string> DomainWriter::failure() const {
  std::lock_guard lock(state_->mutex);
  return state_->failure;
}

}  // namespace ximo
