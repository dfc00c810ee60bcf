// AquariumStore: load with fallback (an unreadable record is copied aside first), ordered write
// effects, observer list.
#include "model/AquariumStore.h"

#include <algorithm>
#include <string>

namespace ximo {

namespace {

Configuration load(Preferences& preferences) {
  const auto bytes = preferences.data(AquariumStore::key);
  std::string problem;
  if (bytes) {
    try {
      return Configuration::decode(
          std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } catch (const DecodingError& error) {
      problem = error.what();
    }
  } else if (preferences.contains(AquariumStore::key)) {
    problem = "记录不是二进制数据";
  } else {
    return {};
  }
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
