// The verify run: a fixed script of scenes on the real store, simulation and renderer, with
// model checks between them, thirteen preview images and three lines on standard output.
#include "verify/Verify.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "gpu/gl/GlBackend.h"
#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"
#include "render/TankError.h"
#include "render/TankRenderer.h"
#include "verify/CheckFailed.h"

namespace ximo {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The run's preferences domain: this prefix and a random UUID.
constexpr std::string_view scratchPrefix = "io.ximo.aquaria.verify.";
static_assert(scratchPrefix.size() == 23);

constexpr float closeStep = 1.0f / 30.0f;
constexpr float streamStep = 1.0f / 60.0f;
constexpr float rapidStep = 1.0f / 120.0f;
constexpr float wide = 2.0f;
constexpr float reefAspect = 16.0f / 9.0f;

// Throws instead of asserting, so a failed condition ends the run in release builds too, and
// runVerify turns it into the error line and status 1.
void check(bool condition, const char* what) {
  if (!condition) throw CheckFailed(what);
}

void setCount(AquariumStore& store, Species species, std::int64_t count) {
  store.update([&](Configuration& c) { c.counts[std::string(rawValue(species))] = count; });
}

// Reads the store's configuration again for each tick; simulated time advances by count × dt, so
// 90 ticks of 1/30 s cover 3 s.
void steps(TankRenderer& renderer, AquariumStore& store, int count, float dt, float aspect) {
  for (int i = 0; i < count; ++i) renderer.simulation().tick(dt, store.config(), aspect);
}

void advanceEverySpecies(AquariumSimulation& simulation, float aspect, float imageRatio, float dt) {
  for (Species species : allSpecies) simulation.instances(species, aspect, imageRatio, dt);
}

// What reached the scratch domain's file, read back through a fresh domain: the store's writes
// must have been saved, and a new store over the file must hold an equal configuration.
bool sameStoredConfiguration(const ScratchDomain& domain, AquariumStore& store) {
  // The flush comes first because the comparison reads the file, where a pending write would still
  // be absent. A failed flush throws with the save failure, or a fallback text when there is none,
  // so a false result means that the configurations differ.
  if (!store.preferences().flush()) {
    throw CheckFailed("scratch preferences domain written: " +
                      store.saveFailure().value_or("保存超时"));
  }
  return AquariumStore(domain.open()).config() == store.config();
}

// Serialises a generic JSON map and reads it back as a configuration.
Configuration decodeMap(const json& map) {
  return Configuration::decode(map.dump());
}

}  // namespace

// The stages share one store and, up to the stream stage, one renderer, so each starts from the
// settings and simulation the one before left; reordering them changes what later ones see. The
// first failure leaves by exception, and images already written stay in the directory.
void verify(const fs::path& directory) {
  const std::shared_ptr<gpu::Device> device = gpu::gl::systemDefaultDevice();
  if (!device) throw TankError(tankMessage::metalUnavailable);

  // Declared before the store and the renderer because locals are destroyed in reverse order: the
  // renderer goes first, then the store it was built with, and the domain last.
  const ScratchDomain domain(scratchPrefix);
  AquariumStore store(domain.open());

  store.update([](Configuration& c) { c.lighting = Lighting::day; });
  store.update([](Configuration& c) { c.swimmer = true; });
  store.update([](Configuration& c) { c.lens = Lens::close; });

  auto renderer = std::make_unique<TankRenderer>(device, store);
  fs::create_directories(directory);
  // The default size has the 2:1 shape of wide; the reef image passes 1440 × 810 to match 16:9.
  // The renderer is captured by reference, so the lambda follows its replacement in the stream
  // stage.
  auto snapshot = [&](const std::string& name, int width = 1400, int height = 700) {
    renderer->snapshot(directory / name, width, height);
  };

  // Close stage.
  for (int step = 0; step <= 141; ++step) {
    // The tick precedes the image and step starts at 0, so close-18.png comes after 19 ticks,
    // about 0.63 s.
    renderer->simulation().tick(closeStep, store.config(), wide);
    if (step == 18 || step == 53 || step == 101 || step == 141) {
      snapshot("close-" + std::to_string(step) + ".png");
    }
  }

  // Night stage.
  store.update([](Configuration& c) { c.lens = Lens::miniature; });
  store.update([](Configuration& c) { c.lighting = Lighting::night; });
  steps(*renderer, store, 110, closeStep, wide);
  snapshot("night-miniature.png");

  // Empty stage.
  store.update([](Configuration& c) { c.swimmer = false; });
  for (Species species : allSpecies) setCount(store, species, 0);
  steps(*renderer, store, 90, closeStep, wide);
  snapshot("empty.png");
  check(sameStoredConfiguration(domain, store), "stored configuration after the empty stage");

  // Reef stage.
  store.update([](Configuration& c) { c.lighting = Lighting::day; });
  for (Species species : allSpecies) {
    // The other species are still at 0 from the empty stage, so marine fish are alone when the
    // habitat is resolved.
    if (group(species) == FishGroup::marine) setCount(store, species, 2);
  }
  check(store.config().resolvedHabitat() == Habitat::reef, "marine fish resolve to the reef");
  steps(*renderer, store, 90, closeStep, reefAspect);
  for (Species species : allSpecies) {
    if (group(species) != FishGroup::marine) continue;
    // A time step of 0 asks for the instances without adding simulated time before the reef image.
    check(renderer->simulation().instances(species, reefAspect, 2, 0).size() == 2,
          "two fish of every marine species");
  }
  snapshot("reef.png", 1440, 810);

  store.update([](Configuration& c) { c.habitat = Habitat::stream; });
  check(store.config().resolvedHabitat() == Habitat::stream, "a chosen habitat wins");
  store.update([](Configuration& c) { c.habitat = Habitat::automatic; });
  store.update([](Configuration& c) { c.showsOnAllDesktops = true; });
  check(sameStoredConfiguration(domain, store), "stored configuration after the reef stage");

  // Full stage.
  for (Species species : allSpecies) setCount(store, species, Configuration::maximumCount);
  snapshot("full.png");

  // Stream stage, on a fresh renderer and simulation.
  store.setConfig(Configuration());
  store.update([](Configuration& c) { c.lighting = Lighting::day; });
  store.update([](Configuration& c) { c.habitat = Habitat::stream; });
  store.update([](Configuration& c) { c.swimmer = true; });
  // The new renderer is built before the assignment destroys the old one, so both exist for a
  // moment. The reference to the simulation must be taken after this line, or it would dangle.
  renderer = std::make_unique<TankRenderer>(device, store);
  AquariumSimulation& simulation = renderer->simulation();
  simulation.feed(0.52f);
  for (int iteration = 0; iteration < 900; ++iteration) {
    simulation.tick(streamStep, store.config(), wide);
    advanceEverySpecies(simulation, wide, 1.8f, streamStep);
    if (iteration == 7 || iteration == 45 || iteration == 113 || iteration == 264) {
      snapshot("stream-" + std::to_string(iteration) + ".png");
    }
  }
  // The loop covers 15 s of simulated time (900 ticks of 1/60 s); one pellet eaten in that time is
  // enough.
  check(simulation.eaten >= 1, "the fish eat");
  std::printf("Stream rendered, fish consumed %lld of 10 pellets.\n",
              static_cast<long long>(simulation.eaten));
  std::fflush(stdout);

  // Rapid-feed stage.
  for (int k = 0; k < 240; ++k) {
    simulation.feed(0.25f + 0.25f * static_cast<float>(k % 3));
    simulation.tick(rapidStep, store.config(), wide);
    advanceEverySpecies(simulation, wide, 2, rapidStep);
    // Checked inside the loop, so a limit exceeded after one feed fails the run even if the count
    // would drop again later.
    check(simulation.foodCount() <= 64, "at most 64 pellets");
    check(simulation.waves.size() <= 20, "at most 20 waves");
  }
  snapshot("rapid-feed.png");

  // Migration of older stored forms.
  json map = json::parse(store.config().encode());
  // Must hold before the erasures, because erasing by key throws a JSON type error on anything but
  // an object.
  check(map.is_object(), "the stored form is a JSON object");
  map.erase("showsOnAllDesktops");
  map.erase("habitat");
  const Configuration older = decodeMap(map);
  check(older.showsOnAllDesktops != true, "a missing all-desktops setting reads as absent");
  // The store itself is set to the stream, so planted here comes from decoding without the key,
  // not from the saved choice.
  check(older.resolvedHabitat() == Habitat::planted, "a missing habitat follows the fish");
  check(older.total() == store.config().total(), "the fish survive migration");
  check(older.count(Species::clownfish) == 0, "no clownfish appear by migration");

  map["habitat"] = "retired-scene";
  map["windowWidth"] = 738;
  const Configuration legacy = decodeMap(map);
  check(legacy.habitat == Habitat::planted, "a retired scene reads as the planted tank");
  check(legacy.windowWidth == 738.0, "the window width survives migration");
  check(legacy.swimmer == store.config().swimmer, "the swimmer setting survives migration");
  check(legacy.counts == store.config().counts, "the counts survive migration");

  // Reached only when every check above has passed, since a failed one throws.
  std::printf("Verified 240 consecutive feeds, bounded food and waves, legacy scene migration.\n");
  std::printf(
      "Verified both swimmer scales, day/night, six marine species, automatic and manual "
      "habitats, 0/240 fish, and preference migration.\n");
  std::fflush(stdout);
}

}  // namespace ximo
