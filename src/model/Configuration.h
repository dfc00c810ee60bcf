// The user's whole choice about the tank as one value record, its JSON form, and the values
// derived from it (clamped counts, the automatic backdrop, the night level).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "model/Species.h"

namespace ximo {

// Reading the JSON form failed; no partly read configuration exists.
class DecodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The configuration cannot be written as JSON (only a non-finite window width does that).
class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Configuration {
  static constexpr std::int64_t maximumCount = 24;

  // Fish wanted per species raw value; unknown keys and out-of-range values are kept as they are.
  std::map<std::string, std::int64_t> counts{{"tetra", 8}, {"guppy", 3}, {"angel", 2}, {"cory", 2}};
  std::optional<Habitat> habitat;
  std::optional<double> windowWidth;  // points
  std::optional<bool> showsOnAllDesktops;
  Lighting lighting = Lighting::automatic;
  Lens lens = Lens::close;
  bool swimmer = false;
  bool pinned = true;

  // The stored count for the species, 0 when absent, clamped to 0…24.
  std::int64_t count(Species species) const;
  // Sum of count() over every species; keys that are no species are not counted.
  std::int64_t total() const;
  // The backdrop to show: the chosen one, or reef as soon as a marine species is stocked.
  Habitat resolvedHabitat() const;
  // 0 for full day to 1 for full night at the given moment (local calendar and time zone).
  float night(std::chrono::system_clock::time_point at = std::chrono::system_clock::now()) const;

  bool operator==(const Configuration&) const = default;

  // The JSON object form; `toJSON` throws EncodingError, `fromJSON` throws DecodingError.
  nlohmann::json toJSON() const;
  static Configuration fromJSON(const nlohmann::json& object);

  // Compact JSON text (UTF-8), as stored in the preferences.
  std::string encode() const;
  // Reads JSON text; malformed text fails with DecodingError as well.
  static Configuration decode(std::string_view text);
};

// The night level for a local time of day given as hours (h = hour + minute / 60).
float nightLevel(Lighting lighting, float hours);

}  // namespace ximo
