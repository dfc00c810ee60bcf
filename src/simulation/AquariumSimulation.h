// AquariumSimulation: the living tank — clock, light, stocking, fish motion, food, waves,
// splashes, drops and bubbles, the swimmer — and the per-frame records handed to the renderer.
// Tank coordinates: x 0…1 left to right, y 0…1 top to bottom; aspect = view width / height.
// All arithmetic is in 32-bit floats except the clock, the track distance and the feed gap.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "model/Configuration.h"
#include "model/Species.h"
#include "simulation/FishTrack.h"
#include "simulation/RandomSource.h"
#include "simulation/Records.h"

namespace ximo {

class AquariumSimulation {
 public:
  static constexpr float surface = 0.133f;  // still water line, tank y
  static constexpr std::size_t maximumWaves = 20;
  static constexpr std::size_t maximumPellets = 64;
  static constexpr std::size_t surfaceSamples = 384;
  static constexpr std::size_t ambientBubbles = 18;

  using WallClock = std::function<std::chrono::system_clock::time_point()>;
  using Stock = std::map<Species, std::vector<HabitatFish>>;

  // `now` gives the wall-clock moment for the night level; by default the real clock. A hand
  // table whose frames do not all hold 4 limbs is treated as empty (no limb points).
  AquariumSimulation(HandTable hands, const Configuration& config, WallClock now = {});

  // Advances the whole tank by dt seconds under `config`. With snapLight the night level and the
  // swimmer scale jump to their targets.
  void tick(float dt, const Configuration& config, float aspect, bool snapLight = false);

  // Moves the fish of `kind` and returns their records, farther fish first. The view stays valid
  // until the next call of instances().
  std::span<const FishInstance> instances(Species kind, float aspect, float imageRatio, float dt);

  // Surface heights at x = k/383, k = 0…383. Valid until the next call.
  std::span<const float, surfaceSamples> surfaceField();

  // Drops, then the 18 ambient bubbles, then the pellets. Valid until the next call.
  std::span<const ParticleInstance> particles(float aspect);

  SwimmerPose pose(float aspect) const;

  // Drops a batch of pellets just above the water at x (clamped to 0.09…0.91).
  void feed(float x);

  // The clock modulo 4096 s, for periodic animation.
  float time() const;

  // Makes the next tick sample the night target again.
  void refreshLighting() { nextLightCheck_ = 0; }

  std::int64_t foodCount() const { return static_cast<std::int64_t>(pellets_.size()); }

  float night = 0;          // eased night level, 0 day to 1 night
  std::int64_t eaten = 0;   // pellets eaten since creation
  std::vector<Wave> waves;  // surface ripples, oldest first, at most 20

  double elapsed() const { return elapsed_; }
  const Stock& stock() const { return stock_; }
  const std::vector<Pellet>& pellets() const { return pellets_; }
  const std::vector<Particle>& drops() const { return drops_; }
  const std::vector<Float2>& startled() const { return startled_; }
  const std::vector<Float2>& lastHands() const { return lastHands_; }
  float illumination() const { return illumination_; }
  float scale() const { return scale_; }
  float trip() const { return trip_; }
  float swam() const { return swam_; }
  float kickElapsed() const { return kickElapsed_; }
  std::int64_t pelletID() const { return pelletID_; }
  std::uint64_t randomState() const { return random_.state(); }

 private:
  // Constants of the fish update shared by every fish of one instances() call: the frame's, and
  // the species' (bob amplitude, depth-to-height factor and food reach differ for bottom
  // dwellers).
  struct FishFrame {
    float aspect, imageRatio, dt, time;
    double elapsed;
    float escapeDecay, idleTurn, chaseTurn, forageEase;
    float width, tailSpeed, bob, lift, reach;
  };

  // What the simulation remembers of each fish besides its record: values that depend only on
  // things that rarely change, kept so that they are not recomputed every frame.
  struct FishMemory {
    FishTrack track;       // fixed when the fish is created (seed, variation and place)
    std::size_t drawSlot;  // place among its species' records: farther first, ties in array order
    float cosine, sine;    // of the heading its last update left (valid while it has one)
    bool turned = false;   // whether `turn` and `shortestTurn` hold a computed pair
    float turn, shortestTurn;  // the last turn and its reduction to −π…π
  };

  void sampleLight(const Configuration& config, bool snapLight);
  void stockTank(const Configuration& config);
  void orderByDepth(Species species);
  FishInstance moveFish(HabitatFish& fish, FishMemory& memory, const FishFrame& frame);
  std::optional<std::size_t> chooseFood(const HabitatFish& fish, Float2 head, float reach,
                                        float aspect) const;
  void viewFood();
  void movePellets(float dt);
  void addWave(Wave wave);
  void ageWaves(float dt);
  void moveDrops(float dt);
  void splash(float x, float heading, float strength);
  void swim(float dt, const Configuration& config, float aspect);

  WallClock now_;
  HandTable hands_;
  Stock stock_;
  double elapsed_ = 0;
  double nextLightCheck_ = 0;
  std::optional<Lighting> lastLight_;
  float illumination_ = 0;
  float scale_;
  float trip_ = 0.02f;
  float swam_ = 0;
  RandomSource random_;
  std::vector<Float2> lastHands_;
  float kickElapsed_ = 0;
  std::vector<Particle> drops_;
  std::vector<Pellet> pellets_;
  std::int64_t pelletID_ = 0;
  double lastFeedTime_;
  std::vector<Float2> startled_;

  std::array<std::array<FishMemory, Configuration::maximumCount>, allSpecies.size()> memory_{};

  // The pellets under water in array order, lane by lane, for the food search of one instances()
  // call. The search reads whole groups of four slots; slots from `count` on lie far outside the
  // tank.
  static_assert(maximumPellets % 4 == 0);
  struct FoodView {
    std::array<float, maximumPellets> x, y;
    std::array<std::size_t, maximumPellets> pellet;  // index into pellets_
    std::size_t count = 0;
  };
  FoodView food_{};

  // Reused output storage of the per-frame readers.
  std::array<FishInstance, Configuration::maximumCount> fishRecords_{};
  std::array<float, surfaceSamples> field_{};
  std::vector<ParticleInstance> particleRecords_;
};

}  // namespace ximo
