// The one shared, observable home of the user's Configuration and of four transient facts of
// the running tank. Every write of an observable field tells the observers first; a write of
// `config` also saves it under "aquarium.v1" and then calls `changed`.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Configuration.h"
#include "model/Preferences.h"

namespace ximo {

class AquariumStore {
 public:
  static constexpr const char* key = "aquarium.v1";

  using Observer = std::function<void()>;
  using ObserverToken = std::uint64_t;

  // Loads the configuration from the domain (the default one when nothing readable is stored; a
  // stored record that cannot be read is first copied aside, with one line on standard error).
  // Writes nothing to the domain, tells no observer, calls no callback.
  explicit AquariumStore(Preferences preferences = Preferences::standard());
  AquariumStore(const AquariumStore&) = delete;
  AquariumStore& operator=(const AquariumStore&) = delete;

  const Configuration& config() const { return config_; }
  // Takes the configuration stored now, for a store that follows another process's saves and
  // writes nothing: observers are told and `changed` runs when it differs. A domain file or a
  // record that cannot be read keeps the configuration as it is (false); nothing is set aside.
  bool reload();
  void setConfig(Configuration config);
  // One whole-record write: a copy of `config` is changed by `change` and stored back.
  void update(const std::function<void(Configuration&)>& change);

  double displayedWidth() const { return displayedWidth_; }  // points
  void setDisplayedWidth(double width);
  double screenLimit() const { return screenLimit_; }  // points
  void setScreenLimit(double limit);
  bool isFullScreen() const { return isFullScreen_; }
  void setFullScreen(bool fullScreen);
  bool paused() const { return paused_; }
  void setPaused(bool paused);

  // Why the configuration could not be saved, in Chinese; nothing while saves succeed. Observers
  // are told when it changes (from the event loop of the thread that created the store).
  std::optional<std::string> saveFailure() const { return preferences_.saveFailure(); }
  // What could not be read when the configuration was loaded, and what became of it, in Chinese.
  std::optional<std::string> loadNotice() const { return preferences_.notice(); }

  // Asks the shell to resize the tank window to a width in points.
  std::function<void(double)> resizeWindow;
  // Makes the shell re-apply all settings; called after every write of `config` or `paused`.
  std::function<void()> changed;

  // The will-change notification: observers run before each new value is stored.
  ObserverToken subscribe(Observer observer);
  void unsubscribe(ObserverToken token);

  Preferences& preferences() { return preferences_; }

 private:
  void willChange();

  Preferences preferences_;
  Configuration config_;
  double displayedWidth_ = 700;
  double screenLimit_ = 1440;
  bool isFullScreen_ = false;
  bool paused_ = false;
  std::vector<std::pair<ObserverToken, Observer>> observers_;
  ObserverToken nextToken_ = 1;
};

}  // namespace ximo
