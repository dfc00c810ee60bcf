// ScratchDomain: naming, opening and removal of a private preferences domain.
#include "model/ScratchDomain.h"

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string_view>

namespace ximo {

// Fixes one random name at construction; opening and the destructor's removal both use it, so
// every handle from one object shares a domain.
std::string randomUUID() {
  std::random_device source;
  unsigned char bytes[16];
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(source() & 0xFF);
  // Only the high four bits change: 0xAB becomes 0x4B.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    // Two digits plus the terminating null.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    text += hex;
  }
  return text;
}

ScratchDomain::ScratchDomain(std::string_view prefix) : name_(std::string(prefix) + randomUUID()) {}

ScratchDomain::~ScratchDomain() {
  Preferences::removeDomain(name_);
}

Preferences ScratchDomain::open() const {
  auto preferences = Preferences::suite(name_);
  // The UUID keeps the name from being empty, so only the prefix can make it invalid.
  if (!preferences) throw std::invalid_argument("no preferences domain is named " + name_);
  // Preferences is move-only, so returning the dereferenced optional needs the explicit move.
  return std::move(*preferences);
}

}  // namespace ximo
