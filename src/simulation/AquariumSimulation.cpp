// AquariumSimulation: construction, the order of one tick, the night level and scale easing, and
// stocking the tank from the configured counts.
#include "simulation/AquariumSimulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ximo {

namespace {

// Size of one swimmer body unit in tank-width units for the lens.
float lensScale(Lens lens) {
  // Advances the tank one tick at a time: light and lens are eased towards the configuration, the
  // stock is matched to the configured counts, then waves, pellets, drops and the swimmer move in
  // that order. Entry i of a species' memory_ belongs to fish i of its stock_, so fish are never
  // reordered; their depth order is kept apart in drawSlot.
  return lens == Lens::close ? 0.022f : 0.0094f;
}

// Upper bound on drops kept without growing: several full splashes per stroke live at once.
constexpr std::size_t reservedDrops = 1024;

bool holdsFourLimbs(const HandTable& hands) {
  return std::all_of(hands.begin(), hands.end(),
                     [](const auto& frame) { return frame.size() == 4; });
}

}  // namespace

// An empty clock function is replaced by the system clock, so now_ can always be called. With
// lastFeedTime_ at minus infinity, the time since the last feeding is infinite until one is
// recorded.
AquariumSimulation::AquariumSimulation(HandTable hands, const Configuration& config, WallClock now)
    : now_(now ? std::move(now) : [] { return std::chrono::system_clock::now(); }),
      hands_(std::move(hands)),
      scale_(lensScale(config.lens)),
      lastFeedTime_(-std::numeric_limits<double>::infinity()) {
  // One frame without exactly four entries discards the whole table, so hands_ is either empty or
  // has four in each frame.
  if (!holdsFourLimbs(hands_)) hands_.clear();
  night = config.night(now_());
  waves.reserve(maximumWaves);
  pellets_.reserve(maximumPellets);
  drops_.reserve(reservedDrops);
  startled_.reserve(8);
  lastHands_.reserve(4);
  particleRecords_.reserve(reservedDrops + ambientBubbles + maximumPellets);
}

void AquariumSimulation::tick(float dt, const Configuration& config, float aspect, bool snapLight) {
  elapsed_ += static_cast<double>(dt);
  sampleLight(config, snapLight);
  const float lens = lensScale(config.lens);
  if (snapLight) {
    night = illumination_;
    scale_ = lens;
  } else {
    // The exponential makes the easing independent of the tick length: two ticks of dt / 2 end
    // where one of dt does. About 63 % of the gap closes in 1/3 s, and in 1/5 s for the scale
    // below.
    night += (illumination_ - night) * (1.0f - std::exp(-3.0f * dt));
    scale_ += (lens - scale_) * (1.0f - std::exp(-5.0f * dt));
  }
  stockTank(config);
  ageWaves(dt);
  movePellets(dt);
  startled_.clear();  // splashes of this tick's swimmer step startle the fish drawn after it
  moveDrops(dt);
  swim(dt, config, aspect);
}

void AquariumSimulation::sampleLight(const Configuration& config, bool snapLight) {
  // The first test also guards the dereference after it. A sample at 40 s sets the next for 55 s;
  // a lighting change at 42 s samples at once and moves that to 57 s.
  const bool due =
      !lastLight_ || *lastLight_ != config.lighting || elapsed_ >= nextLightCheck_ || snapLight;
  if (!due) return;
  illumination_ = config.night(now_());
  lastLight_ = config.lighting;
  nextLightCheck_ = elapsed_ + 15.0;
}

void AquariumSimulation::stockTank(const Configuration& config) {
  for (Species species : allSpecies) {
    // The count must lie in 0…maximumCount: a negative one would wrap to a huge size, and a larger
    // one would overrun the array in orderByDepth().
    const auto wanted = static_cast<std::size_t>(config.count(species));
    std::vector<HabitatFish>& fish = stock_[species];
    fish.reserve(Configuration::maximumCount);
    const std::size_t before = fish.size();
    if (fish.size() > wanted)
      fish.erase(fish.begin() + static_cast<std::ptrdiff_t>(wanted), fish.end());
    while (fish.size() < wanted) {
      HabitatFish newcomer;
      newcomer.seed = random_.next() * 6.283f;
      newcomer.variation = random_.next();
      newcomer.depth = random_.next() * 0.64f + 0.36f;
      // Until push_back() runs, fish.size() is the newcomer's own index. Its track is written
      // afresh because the slot may have served a fish removed earlier.
      memory_[static_cast<std::size_t>(species)][fish.size()].track =
          fishTrack(species, newcomer, fish.size());
      fish.push_back(newcomer);
    }
    if (fish.size() != before) orderByDepth(species);
  }
}

// Gives each fish its rank by depth without moving it. Depths 0.9, 0.4, 0.6 give the order 1, 2,
// 0, so fish 0 gets slot 2, fish 1 slot 0 and fish 2 slot 1.
void AquariumSimulation::orderByDepth(Species species) {
  const std::vector<HabitatFish>& fish = stock_[species];
  std::array<std::size_t, Configuration::maximumCount> order{};
  for (std::size_t i = 0; i < fish.size(); ++i) {
    // Stable insertion by depth, ascending.
    std::size_t slot = i;
    // The strict comparison leaves fish of equal depth in index order.
    while (slot > 0 && fish[order[slot - 1]].depth > fish[i].depth) {
      order[slot] = order[slot - 1];
      --slot;
    }
    order[slot] = i;
  }
  auto& memory = memory_[static_cast<std::size_t>(species)];
  for (std::size_t k = 0; k < fish.size(); ++k) memory[order[k]].drawSlot = k;
}

float AquariumSimulation::time() const {
  // Wrapping before the narrowing keeps float steps below a millisecond however long the tank
  // runs; the result falls back to 0 every 4096 s, while elapsed_ counts on.
  return static_cast<float>(std::fmod(elapsed_, 4096.0));
}

}  // namespace ximo
