// ScratchDomain: naming and removal of the verify run's preferences domain.
#include "verify/ScratchDomain.h"

#include <cstdio>
#include <random>
#include <string_view>

#include "model/Preferences.h"

namespace ximo {

static_assert(std::string_view(ScratchDomain::prefix).size() == 23);

std::string randomUUID() {
  std::random_device source;
  unsigned char bytes[16];
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(source() & 0xFF);
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string text;
  for (int i = 0; i < 16; ++i) {
    // The dashes before bytes 4, 6, 8 and 10 split the text into groups of 8, 4, 4, 4 and 12
    // digits: 32 digits and 4 dashes, 36 characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    text += hex;
  }
  return text;
}

ScratchDomain::ScratchDomain() : name_(std::string(prefix) + randomUUID()) {}

// Also runs while a caught exception unwinds the stack; copying is deleted, so no second object
// removes the same name.
ScratchDomain::~ScratchDomain() { Preferences::removeDomain(name_); }

}  // namespace ximo
