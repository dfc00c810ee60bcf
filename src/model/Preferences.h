// A named per-user key-value domain holding binary data under string keys, kept on disk by
// QSettings (an INI file under $XDG_CONFIG_HOME/ximo on Linux). Writes go through a temporary
// file and a rename; a corrupt domain file is copied aside before it is first rewritten.
#pragma once

#include <cstdint>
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
  ~Preferences();

  // The binary data under `key`; nothing when the key is missing or holds anything else.
  std::optional<Bytes> data(const std::string& key) const;
  // Stores binary data under `key`, replacing what was there, and writes the domain to disk.
  void setData(const std::string& key, const Bytes& bytes);
  // Stores a text value (only tests and foreign writers put strings into a domain).
  void setString(const std::string& key, const std::string& text);

  // The domain's name and the file that holds it.
  const std::string& name() const;
  std::string filePath() const;

 private:
  struct Domain;
  explicit Preferences(std::unique_ptr<Domain> domain);
  void prepareWrite();
  std::unique_ptr<Domain> domain_;
};

}  // namespace ximo
