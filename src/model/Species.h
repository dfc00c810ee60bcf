// The fixed catalog of fish species and the four scene options (fish group, lighting, lens,
// habitat). Every type is a plain enumeration whose raw value is its stored word; for the scene
// options the raw value is also the Chinese label the user sees.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace ximo {

enum class Species {
  tetra,
  guppy,
  angel,
  cory,
  clownfish,
  blueTang,
  yellowTang,
  bannerfish,
  flameAngel,
  mandarinfish,
};

enum class FishGroup { freshwater, marine };

// `automatic` is the case stored as "随时间" (the local clock decides).
enum class Lighting { automatic, day, night };

enum class Lens { miniature, close };

enum class Habitat { automatic, planted, stream, reef };

// Per-enumeration table of cases and raw values, in declaration order.
template <class E>
struct EnumCases;

template <>
struct EnumCases<Species> {
  static constexpr std::array<std::pair<Species, std::string_view>, 10> table{{
      {Species::tetra, "tetra"},
      {Species::guppy, "guppy"},
      {Species::angel, "angel"},
      {Species::cory, "cory"},
      {Species::clownfish, "clownfish"},
      {Species::blueTang, "blueTang"},
      {Species::yellowTang, "yellowTang"},
      {Species::bannerfish, "bannerfish"},
      {Species::flameAngel, "flameAngel"},
      {Species::mandarinfish, "mandarinfish"},
  }};
};

template <>
struct EnumCases<FishGroup> {
  static constexpr std::array<std::pair<FishGroup, std::string_view>, 2> table{{
      {FishGroup::freshwater, "淡水鱼"},
      {FishGroup::marine, "海水鱼"},
  }};
};

template <>
struct EnumCases<Lighting> {
  static constexpr std::array<std::pair<Lighting, std::string_view>, 3> table{{
      {Lighting::automatic, "随时间"},
      {Lighting::day, "白昼"},
      {Lighting::night, "夜间"},
  }};
};

template <>
struct EnumCases<Lens> {
  static constexpr std::array<std::pair<Lens, std::string_view>, 2> table{{
      {Lens::miniature, "微缩"},
      {Lens::close, "近景"},
  }};
};

template <>
struct EnumCases<Habitat> {
  static constexpr std::array<std::pair<Habitat, std::string_view>, 4> table{{
      {Habitat::automatic, "随鱼种"},
      {Habitat::planted, "水草造景"},
      {Habitat::stream, "山涧浅潭"},
      {Habitat::reef, "珊瑚礁"},
  }};
};

// Every case in declaration order.
template <class E>
constexpr auto allCases() {
  std::array<E, EnumCases<E>::table.size()> cases{};
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i] = EnumCases<E>::table[i].first;
  return cases;
}

template <class E>
constexpr std::string_view rawValue(E value) {
  return EnumCases<E>::table[static_cast<std::size_t>(value)].second;
}

// The case whose raw value equals `raw` byte for byte, or nothing.
template <class E>
constexpr std::optional<E> fromRawValue(std::string_view raw) {
  for (const auto& [value, word] : EnumCases<E>::table) {
    if (word == raw) return value;
  }
  return std::nullopt;
}

inline constexpr auto allSpecies = allCases<Species>();

struct SpeciesTraits {
  std::string_view name;  // Chinese display name
  std::string_view lane;  // depth band and swimming style: "band · style"
  float width;            // base body length, fraction of the view's width
  float tailSpeed;        // tail-beat phase rate, radians per second
};

constexpr SpeciesTraits traits(Species species) {
  constexpr std::array<SpeciesTraits, 10> table{{
      {"红绿灯鱼", "中层 · 群游", 0.055f, 8.5f},
      {"孔雀鱼", "上层 · 巡游", 0.079f, 8.5f},
      {"神仙鱼", "中层 · 缓游", 0.086f, 4.3f},
      {"鼠鱼", "底层 · 觅食", 0.089f, 5.3f},
      {"小丑鱼", "中层 · 短程往返", 0.077f, 9.0f},
      {"蓝倒吊", "中层 · 巡游", 0.105f, 6.8f},
      {"黄高鳍刺尾鱼", "中上层 · 巡游", 0.094f, 6.2f},
      {"镰鱼", "中层 · 缓游", 0.089f, 4.6f},
      {"火焰神仙鱼", "中下层 · 穿梭", 0.082f, 7.6f},
      {"麒麟鱼", "底层 · 觅食", 0.083f, 5.0f},
  }};
  return table[static_cast<std::size_t>(species)];
}

constexpr FishGroup group(Species species) {
  return static_cast<int>(species) <= static_cast<int>(Species::cory) ? FishGroup::freshwater
                                                                      : FishGroup::marine;
}

constexpr bool bottomDweller(Species species) {
  return species == Species::cory || species == Species::mandarinfish;
}

}  // namespace ximo
