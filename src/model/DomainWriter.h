// Writes a domain's file on a thread of its own, so that whoever changes a value never waits for
// the disk or for a lock. Each write carries the whole domain; one not yet started is replaced by
// a newer one, so the latest values win and a failed write is made good by the next.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QString>
#include <QVariantMap>

namespace ximo {

class DomainWriter {
 public:
  // `failureChanged` runs on the writer's thread whenever the failure text changes (a write failed
  // for a new reason, or one succeeded after a failure). With `keepsUnreadable` the file was found
  // unreadable and stays: writes fail (and `failure` says why from the start) until it is gone or
  // can be read and has been copied aside.
  DomainWriter(QString path, std::function<void()> failureChanged, bool keepsUnreadable = false);
  // Waits a bounded time for the last write; a write still stuck then is left to finish alone.
  ~DomainWriter();
  DomainWriter(const DomainWriter&) = delete;
  DomainWriter& operator=(const DomainWriter&) = delete;

  void write(QVariantMap values);
  // Waits until every write asked for so far has been tried, at most `timeout`. True when they
  // have and the last one succeeded.
  bool flush(std::chrono::milliseconds timeout);
  // Why the last write failed, in Chinese; nothing when it succeeded (or none was made).
  std::optional<std::string> failure() const;

  static constexpr std::chrono::milliseconds quitPatience{3000};

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace ximo
