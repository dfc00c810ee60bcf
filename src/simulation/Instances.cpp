// instances(): moves the fish of one species and returns their drawing records, ordered by depth
// so that nearer fish are drawn over farther ones (the order is kept by stocking).
#include <algorithm>
#include <cmath>

#include "simulation/AquariumSimulation.h"

namespace ximo {

std::span<const FishInstance> AquariumSimulation::instances(Species kind, float aspect,
                                                            float imageRatio, float dt) {
  const auto entry = stock_.find(kind);
  if (entry == stock_.end()) return {};
  std::vector<HabitatFish>& fish = entry->second;

  const SpeciesTraits looks = traits(kind);
  const bool bottom = bottomDweller(kind);
  const FishFrame frame{.aspect = aspect,
                        .imageRatio = imageRatio,
                        .dt = dt,
                        .time = time(),
                        .elapsed = elapsed_,
                        .escapeDecay = std::exp(-5.3f * dt),
                        .idleTurn = 1.0f - std::exp(-10.0f * dt),
                        .chaseTurn = 1.0f - std::exp(-4.3f * dt),
                        .forageEase = 1.0f - std::exp(-5.2f * dt),
                        .width = looks.width,
                        .tailSpeed = looks.tailSpeed,
                        .bob = bottom ? 0.011f : 0.039f,
                        .lift = bottom ? 0.32f : 0.67f,
                        .reach = bottom ? 0.22f : 0.39f};

  viewFood();
  const std::size_t count = std::min(fish.size(), fishRecords_.size());
  auto& memory = memory_[static_cast<std::size_t>(kind)];
  for (std::size_t i = 0; i < count; ++i) {
    fishRecords_[memory[i].drawSlot] = moveFish(fish[i], memory[i], frame);
  }
  return {fishRecords_.data(), count};
}

}  // namespace ximo
