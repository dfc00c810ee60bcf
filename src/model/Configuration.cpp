// Configuration: derived values and the strict JSON form.
#include "model/Configuration.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <nlohmann/json.hpp>

namespace ximo {

using nlohmann::json;

std::int64_t Configuration::count(Species species) const {
  const auto found = counts.find(std::string(rawValue(species)));
  if (found == counts.end()) return 0;
  return std::clamp<std::int64_t>(found->second, 0, maximumCount);
}

std::int64_t Configuration::total() const {
  std::int64_t sum = 0;
  for (Species species : allSpecies) sum += count(species);
  return sum;
}

Habitat Configuration::resolvedHabitat() const {
  if (habitat && *habitat != Habitat::automatic) return *habitat;
  for (Species species : allSpecies) {
    if (group(species) != FishGroup::marine) continue;
    const auto found = counts.find(std::string(rawValue(species)));
    if (found != counts.end() && found->second > 0) return Habitat::reef;
  }
  return Habitat::planted;
}

float nightLevel(Lighting lighting, float hours) {
  switch (lighting) {
    case Lighting::day:
      return 0;
    case Lighting::night:
      return 1;
    case Lighting::automatic:
      break;
  }
  return std::clamp(std::max(7.0f - hours, hours - 18.0f), 0.0f, 1.0f);
}

float Configuration::night(std::chrono::system_clock::time_point at) const {
  if (lighting != Lighting::automatic) return nightLevel(lighting, 0);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  int hour = 12;
  int minute = 0;
  if (localtime_r(&seconds, &local) != nullptr) {
    hour = local.tm_hour;
    minute = local.tm_min;
  }
  return nightLevel(lighting, static_cast<float>(hour) + static_cast<float>(minute) / 60.0f);
}

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw DecodingError(what);
}

const json& required(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) fail(std::string("缺少成员 \"") + key + "\"");
  return *found;
}

const json* optionalMember(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

bool readBool(const json& value, const char* key) {
  if (!value.is_boolean()) fail(std::string("成员 \"") + key + "\" 不是布尔值");
  return value.get<bool>();
}

std::int64_t readInteger(const json& value, const std::string& key) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX) {
      fail("计数 \"" + key + "\" 超出范围");
    }
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (std::trunc(number) == number && number >= -9.2e18 && number <= 9.2e18) {
      return static_cast<std::int64_t>(number);
    }
  }
  fail("计数 \"" + key + "\" 不是整数");
}

template <class E>
E readEnum(const json& value, const char* key) {
  if (!value.is_string()) fail(std::string("成员 \"") + key + "\" 不是字符串");
  const auto parsed = fromRawValue<E>(value.get<std::string>());
  if (!parsed) fail(std::string("成员 \"") + key + "\" 的取值无效");
  return *parsed;
}

}  // namespace

json Configuration::toJSON() const {
  json object = json::object();
  json countMap = json::object();
  for (const auto& [key, value] : counts) countMap[key] = value;
  object["counts"] = std::move(countMap);
  if (habitat) object["habitat"] = rawValue(*habitat);
  if (windowWidth) {
    if (!std::isfinite(*windowWidth)) throw EncodingError("窗口宽度不是有限数");
    object["windowWidth"] = *windowWidth;
  }
  if (showsOnAllDesktops) object["showsOnAllDesktops"] = *showsOnAllDesktops;
  object["lighting"] = rawValue(lighting);
  object["lens"] = rawValue(lens);
  object["swimmer"] = swimmer;
  object["pinned"] = pinned;
  return object;
}

Configuration Configuration::fromJSON(const json& object) {
  if (!object.is_object()) fail("配置不是 JSON 对象");
  Configuration config;

  const json& countMap = required(object, "counts");
  if (!countMap.is_object()) fail("成员 \"counts\" 不是对象");
  config.counts.clear();
  for (const auto& [key, value] : countMap.items()) config.counts[key] = readInteger(value, key);

  if (const json* value = optionalMember(object, "habitat")) {
    if (!value->is_string()) fail("成员 \"habitat\" 不是字符串");
    config.habitat = fromRawValue<Habitat>(value->get<std::string>()).value_or(Habitat::planted);
  }
  if (const json* value = optionalMember(object, "windowWidth")) {
    if (!value->is_number()) fail("成员 \"windowWidth\" 不是数字");
    config.windowWidth = value->get<double>();
  }
  if (const json* value = optionalMember(object, "showsOnAllDesktops")) {
    config.showsOnAllDesktops = readBool(*value, "showsOnAllDesktops");
  }
  config.lighting = readEnum<Lighting>(required(object, "lighting"), "lighting");
  config.lens = readEnum<Lens>(required(object, "lens"), "lens");
  config.swimmer = readBool(required(object, "swimmer"), "swimmer");
  config.pinned = readBool(required(object, "pinned"), "pinned");
  return config;
}

std::string Configuration::encode() const {
  return toJSON().dump();
}

Configuration Configuration::decode(std::string_view text) {
  json parsed = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) fail("不是有效的 JSON 文本");
  return fromJSON(parsed);
}

}  // namespace ximo
