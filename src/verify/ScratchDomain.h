// The verify run's private preferences domain: a fresh name per run, removed when the run ends
// (normally or by an error), so the user's own settings are never read or touched.
#pragma once

#include <string>

namespace ximo {

class ScratchDomain {
 public:
  static constexpr const char* prefix = "io.ximo.aquaria.verify.";

  ScratchDomain();  // picks the name; creates nothing yet
  ~ScratchDomain();
  ScratchDomain(const ScratchDomain&) = delete;
  ScratchDomain& operator=(const ScratchDomain&) = delete;

  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// A random (version 4) UUID in its 36-character textual form, upper-case hexadecimal.
std::string randomUUID();

}  // namespace ximo
