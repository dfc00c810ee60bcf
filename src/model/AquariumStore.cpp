// AquariumStore: load with fallback (an unreadable record is copied aside first), ordered write
// effects, observer list.
#include "model/AquariumStore.h"

#include <algorithm>
#include <string>

namespace ximo {

namespace {

// The stored record: the default configuration when there is none, nothing (with `problem` told
// why) when it cannot be read.
std::optional<Configuration> storedConfig(const Preferences& preferences, std::string& problem) {
  const auto bytes = preferences.data(AquariumStore::key);
  if (bytes) {
    try {
      return Configuration::decode(
          std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } catch (const DecodingError& error) {
      problem = error.what();
      return std::nullopt;
    }
  }
  if (preferences.contains(AquariumStore::key)) {
    problem = "记录不是二进制数据";
    return std::nullopt;
  }
  return Configuration{};
}

Configuration load(Preferences& preferences) {
  std::string problem;
  if (auto config = storedConfig(preferences, problem)) return *std::move(config);
  // Kept before anything can overwrite it: the first write of `config` replaces the record.
  preferences.setAside("设置记录 \"" + std::string(AquariumStore::key) + "\" 无法读取（" + problem +
                       "）");
  return {};
}

}  // namespace

AquariumStore::AquariumStore(Preferences preferences)
    : preferences_(std::move(preferences)), config_(load(preferences_)) {
  preferences_.onSaveFailureChanged([this] { willChange(); });
}

bool AquariumStore::reload() {
  if (!preferences_.reread()) return false;
  std::string problem;
  auto stored = storedConfig(preferences_, problem);
  if (!stored) return false;
  if (*stored != config_) {
    willChange();
    config_ = *std::move(stored);
    if (changed) changed();
  }
  return true;
}

void AquariumStore::willChange() {
  // A copy, so that an observer may subscribe or unsubscribe while being told.
  const auto observers = observers_;
  for (const auto& [token, observer] : observers) observer();
}

void AquariumStore::setConfig(Configuration config) {
  willChange();
  config_ = std::move(config);
  try {
    const std::string text = config_.encode();
    preferences_.setData(key, Bytes(text.begin(), text.end()));
  } catch (const EncodingError&) {
    // Not storable (a non-finite width): it stays in memory, the stored bytes stay as they were.
  }
  if (changed) changed();
}

void AquariumStore::update(const std::function<void(Configuration&)>& change) {
  Configuration next = config_;
  change(next);
  setConfig(std::move(next));
}

void AquariumStore::setDisplayedWidth(double width) {
  willChange();
  displayedWidth_ = width;
}

void AquariumStore::setScreenLimit(double limit) {
  willChange();
  screenLimit_ = limit;
}

void AquariumStore::setFullScreen(bool fullScreen) {
  willChange();
  isFullScreen_ = fullScreen;
}

void AquariumStore::setPaused(bool paused) {
  willChange();
  paused_ = paused;
  if (changed) changed();
}

AquariumStore::ObserverToken AquariumStore::subscribe(Observer observer) {
  const ObserverToken token = nextToken_++;
  observers_.emplace_back(token, std::move(observer));
  return token;
}

void AquariumStore::unsubscribe(ObserverToken token) {
  std::erase_if(observers_, [token](const auto& entry) { return entry.first == token; });
}

}  // namespace ximo
