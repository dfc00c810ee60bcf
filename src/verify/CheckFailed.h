// A check of the verify run that did not hold; its text names the check.
#pragma once

#include <stdexcept>
#include <string>

namespace ximo {

class CheckFailed : public std::runtime_error {
 public:
  explicit CheckFailed(const std::string& check) : std::runtime_error("check failed: " + check) {}
};

}  // namespace ximo
