// A named per-user key-value domain holding binary data under string keys, kept in an INI file
// under $XDG_CONFIG_HOME/ximo (QSettings' layout). The values live in memory; every change is
// written to disk on a writer thread of the domain's own, through a temporary file and a rename.
// A domain file that cannot be parsed is copied aside at once and the domain starts empty.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ximo {

using Bytes = std::vector<std::uint8_t>;

class Preferences {
 public:
  // The application's own domain.
  static Preferences standard();
  // Another domain by name (for example a scratch domain). Nothing when the name cannot name a
  // domain file (empty, or holding a path separator).
  static std::optional<Preferences> suite(const std::string& name);
  // Deletes a domain with everything in it. True when nothing of it is left on disk.
  static bool removeDomain(const std::string& name);

  Preferences(Preferences&&) noexcept;
  Preferences& operator=(Preferences&&) noexcept;
  // Waits a bounded time for the last write to reach the disk.
  ~Preferences();

  // The binary data under `key`; nothing when the key is missing or holds anything else.
  std::optional<Bytes> data(const std::string& key) const;
  // Whether `key` holds anything at all.
  bool contains(const std::string& key) const;
  // Stores binary data under `key`, replacing what was there, and has the domain written to disk.
  void setData(const std::string& key, const Bytes& bytes);
  // Stores a text value (only tests and foreign writers put strings into a domain).
  void setString(const std::string& key, const std::string& text);

  // Waits until the changes made so far have been written, at most `timeout`. True when they
  // were, false when the time ran out or the write failed.
  bool flush(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Why the last write failed, in Chinese; nothing while writes succeed.
  std::optional<std::string> saveFailure() const;
  // Runs on the thread that opened the domain (from its event loop) when `saveFailure` changes.
  void onSaveFailureChanged(std::function<void()> observer);

  // Keeps the domain file as it is now beside itself (ximo.conf.corrupt, or a numbered sibling
  // when that exists) and says so in one line on standard error: `unreadable` (what could not be
  // read, e.g. 设置记录 "aquarium.v1" 无法读取（…）), where the file is kept, or that it could not
  // be, and that the defaults are used. When the domain is opened, a domain file that cannot be
  // read is kept aside (copied, or moved when its bytes cannot be read) and reported so; one that
  // could not be kept aside is never replaced: saves fail until it is gone or can be read. Lines
  // that are no part of the file's layout are skipped, the file kept aside, and the rest read.
  void setAside(const std::string& unreadable);
  // The line said on standard error when the domain was opened or set aside (without the
  // program's name); nothing when all was read.
  const std::optional<std::string>& notice() const;

  // Reads the domain file again, for a reader that follows another process's writes and never
  // writes itself: its values replace the ones in memory. A file that cannot be read leaves them
  // as they were (false), and is neither kept aside nor reported.
  bool reread();

  // The domain's name and the file that holds it.
  const std::string& name() const;
  std::string filePath() const;

 private:
  struct Domain;
  explicit Preferences(std::unique_ptr<Domain> domain);
  std::unique_ptr<Domain> domain_;
};

}  // namespace ximo
