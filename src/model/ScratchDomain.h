// A private preferences domain under a fresh name (a prefix and a random UUID), removed when its
// owner ends, normally or by an error: the verify run, the tests and the benchmarks keep their
// settings there, so the user's own are never read or touched.
#pragma once

#include <string>
#include <string_view>

#include "model/Preferences.h"

namespace ximo {

class ScratchDomain {
 public:
  explicit ScratchDomain(std::string_view prefix);  // picks the name; creates nothing yet
  ~ScratchDomain();
  ScratchDomain(const ScratchDomain&) = delete;
  ScratchDomain& operator=(const ScratchDomain&) = delete;

  const std::string& name() const { return name_; }
  // The domain, opened afresh on every call; throws std::invalid_argument when the prefix holds a
  // path separator.
  Preferences open() const;

 private:
  std::string name_;
};

// A random (version 4) UUID in its 36-character textual form, upper-case hexadecimal.
std::string randomUUID();

}  // namespace ximo
