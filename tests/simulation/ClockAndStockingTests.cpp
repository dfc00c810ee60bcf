// The random source, stocking from the configured counts, the clock and the night level.
#include <gtest/gtest.h>

#include "TestTank.h"
#include "simulation/RandomSource.h"

namespace ximo {
namespace {

using testing::clockAt;
using testing::tankWith;

// The comparisons below can be exact: a draw is the top 24 bits of the state scaled by a power of
// two, which a float holds without rounding.
TEST(RandomSource, FirstDrawsFollowTheGenerator) {
  // Computed with python3 integer arithmetic: s = (s * 6364136223846793005 + 1) % 2**64 from
  // 376051, draw = (s >> 40) * 2**-24.
  struct Draw {
    // The state after the draw, not before it; the value comes from the top bits of this same
    // number.
    std::uint64_t state;
    float value;
  };
  const Draw expected[] = {
      {14555222954258318264ULL, 0x1.93fd14p-1f}, {11119623774871990105ULL, 0x1.34a1acp-1f},
      {9414701646841641382ULL, 0x1.054f7ap-1f},  {3726121848155290671ULL, 0x1.9daec0p-3f},
      {15393851747680576836ULL, 0x1.ab43e4p-1f}, {2428438298701007093ULL, 0x1.0d9c58p-3f},
  };
  // A default-constructed source starts at 376051, and reading its state does not advance it, so
  // the first check leaves the sequence untouched.
  RandomSource random;
  EXPECT_EQ(random.state(), 376051u);
  for (const Draw& draw : expected) {
    EXPECT_EQ(random.next(), draw.value);
    EXPECT_EQ(random.state(), draw.state);
  }
}

TEST(Stocking, FirstTickStocksTheDefaultTankInCatalogOrder) {
  AquariumSimulation sim({}, Configuration{});
  EXPECT_TRUE(sim.stock().empty());
  // Stocking happens here and not in the constructor, which is why the stock was still empty
  // above.
  sim.tick(1.0f / 60.0f, Configuration{}, 2.0f);

  const std::pair<Species, std::size_t> counts[] = {
      {Species::tetra, 8}, {Species::guppy, 3}, {Species::angel, 2}, {Species::cory, 2}};
  for (const auto& [species, count] : counts) EXPECT_EQ(sim.stock().at(species).size(), count);
  // Every species has an entry after a tick, the unstocked ones empty.
  EXPECT_EQ(sim.stock().size(), 10u);
  EXPECT_TRUE(sim.stock().at(Species::mandarinfish).empty());

  // seed = u1·6.283, variation = u2, depth = u3·0.64 + 0.36 in float32 (python3, struct-rounded).
  struct Expected {
    Species species;
    std::size_t index;
    float seed, variation, depth;
  };
  // Fish consume the draws in order. Tetra 0 takes draws 1 to 3: 0.789 * 6.283 = 4.957 for the
  // seed, the second draw unchanged as the variation, and 0.510 * 0.64 + 0.36 = 0.687 for the
  // depth. Guppy 0 follows eight tetras, so it starts at draw 25; a changed species order would
  // shift its values.
  const Expected fish[] = {
      {Species::tetra, 0, 0x1.3d4854p+2f, 0x1.34a1acp-1f, 0x1.5f8f08p-1f},
      {Species::tetra, 1, 0x1.44e560p+0f, 0x1.ab43e4p-1f, 0x1.c6ea5ap-2f},
      {Species::guppy, 0, 0x1.88c74ap+2f, 0x1.195b26p-1f, 0x1.2784d4p-1f},
      {Species::cory, 1, 0x1.5af616p+1f, 0x1.ccb4c4p-1f, 0x1.261f78p-1f},
  };
  for (const Expected& e : fish) {
    const HabitatFish& got = sim.stock().at(e.species)[e.index];
    EXPECT_EQ(got.seed, e.seed);
    EXPECT_EQ(got.variation, e.variation);
    EXPECT_EQ(got.depth, e.depth);
    // Heading and food target are optionals that a tick alone leaves unset; instances() has not
    // run yet.
    EXPECT_FALSE(got.heading);
    EXPECT_FALSE(got.foodID);
  }
  // Exactly three draws per fish and nothing else.
  EXPECT_EQ(sim.randomState(), 6181355799178254844ULL);
}

TEST(Stocking, LoweringKeepsTheFirstFishAndRaisingAppendsFreshOnes) {
  AquariumSimulation sim({}, Configuration{});
  sim.tick(0.1f, tankWith({{Species::angel, 5}}), 2.0f);
  // Without this call the headings would still be unset, and comparing them after the next tick
  // would prove little.
  sim.instances(Species::angel, 2.0f, 2.0f, 0.1f);  // give the fish some state of their own
  // A copy, because the following ticks change the stock in place.
  const std::vector<HabitatFish> before = sim.stock().at(Species::angel);

  sim.tick(0.1f, tankWith({{Species::angel, 2}}), 2.0f);
  const auto& lowered = sim.stock().at(Species::angel);
  ASSERT_EQ(lowered.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lowered[i].seed, before[i].seed);
    EXPECT_EQ(lowered[i].heading, before[i].heading);
    EXPECT_EQ(lowered[i].tilt, before[i].tilt);
  }

  // Taken just before raising, so the replay can begin at the draw that the first new fish uses.
  const std::uint64_t state = sim.randomState();
  sim.tick(0.1f, tankWith({{Species::angel, 5}}), 2.0f);
  const auto& raised = sim.stock().at(Species::angel);
  ASSERT_EQ(raised.size(), 5u);
  // The replay restarts from the default seed and steps forward until it meets the saved state.
  // That ends because the simulation draws from the same sequence.
  RandomSource replay = RandomSource();
  while (replay.state() != state) replay.next();  // continue the same sequence
  // Fish 2 to 4 are new individuals made from the next nine draws; the three removed earlier do
  // not come back.
  for (std::size_t i = 2; i < 5; ++i) {
    EXPECT_EQ(raised[i].seed, replay.next() * 6.283f);
    EXPECT_EQ(raised[i].variation, replay.next());
    EXPECT_EQ(raised[i].depth, replay.next() * 0.64f + 0.36f);
    EXPECT_FALSE(raised[i].heading);
  }
  // Raising never changes fish that stayed.
  EXPECT_EQ(raised[0].seed, before[0].seed);
}

TEST(Stocking, CountsAreClampedAndUnchangedCountsDrawNothing) {
  AquariumSimulation sim({}, Configuration{});
  // Outside the allowed range on both sides: 30 guppies become 24 and -4 cories become none.
  Configuration config = tankWith({{Species::guppy, 30}, {Species::cory, -4}});
  sim.tick(0.016f, config, 2.0f);
  EXPECT_EQ(sim.stock().at(Species::guppy).size(), 24u);
  EXPECT_TRUE(sim.stock().at(Species::cory).empty());
  // If the unclamped 30 were compared with the 24 present, later ticks might try to add fish and
  // move this state.
  const std::uint64_t state = sim.randomState();
  for (int i = 0; i < 10; ++i) sim.tick(0.016f, config, 2.0f);
  EXPECT_EQ(sim.randomState(), state);
}

TEST(Clock, TimeWrapsEvery4096Seconds) {
  AquariumSimulation sim({}, tankWith({}));
  // 0.0625 is a power of two, so 80000 additions accumulate no rounding error. The elapsed time
  // keeps growing to 5000, while the wrapped time is 5000 - 4096 = 904.
  for (int i = 0; i < 80000; ++i) sim.tick(0.0625f, tankWith({}), 2.0f);  // exactly 5000 s
  EXPECT_EQ(sim.elapsed(), 5000.0);
  EXPECT_EQ(sim.time(), 904.0f);
}

TEST(Light, StartsAtTheLevelOfCreationAndSnapsExactly) {
  Configuration config = tankWith({});
  config.lighting = Lighting::automatic;
  config.lens = Lens::miniature;
  AquariumSimulation sim({}, config, clockAt(6, 30));
  // No tick has run: the constructor itself sets the night level and the scale.
  EXPECT_EQ(sim.night, 0.5f);
  EXPECT_EQ(sim.scale(), 0.0094f);

  config.lens = Lens::close;
  config.lighting = Lighting::night;
  const bool snapLight = true;
  // Easing over 0.01 s would cover only about 3 % of the way to night, so reaching exactly 1 shows
  // that the snap flag bypasses it.
  sim.tick(0.01f, config, 2.0f, snapLight);
  EXPECT_EQ(sim.night, 1.0f);
  EXPECT_EQ(sim.scale(), 0.022f);
}

TEST(Light, ModeChangeResamplesAtOnceAndEasesWithRateThree) {
  Configuration config = tankWith({});
  config.lighting = Lighting::automatic;
  AquariumSimulation sim({}, config, clockAt(12, 0));
  sim.tick(0.1f, config, 2.0f);
  EXPECT_EQ(sim.night, 0.0f);

  config.lighting = Lighting::night;
  sim.tick(0.1f, config, 2.0f);  // well within 15 s of the first sampling
  // The illumination is the target and jumps at once; the night level follows it gradually,
  // reaching about 0.26 after this tick.
  EXPECT_EQ(sim.illumination(), 1.0f);
  EXPECT_FLOAT_EQ(sim.night, 1.0f - std::exp(-0.3f));
  for (int i = 0; i < 2; ++i) sim.tick(0.1f, config, 2.0f);
  EXPECT_NEAR(sim.night, 1.0f - std::exp(-0.9f), 1e-6f);  // time constant 1/3 s
}

TEST(Light, ClockLevelIsResampledEvery15SecondsOrOnRefresh) {
  Configuration config = tankWith({});
  config.lighting = Lighting::automatic;
  int samples = 0;
  // A fixed time keeps the level constant, so the counter alone reveals when the clock is read.
  const auto evening = testing::localTime(18, 30);
  AquariumSimulation sim({}, config, [&] {
    ++samples;
    return evening;
  });
  EXPECT_EQ(samples, 1);  // at creation
  sim.tick(1.0f, config, 2.0f);
  EXPECT_EQ(samples, 2);  // the first tick always samples
  for (int i = 0; i < 13; ++i) sim.tick(1.0f, config, 2.0f);
  EXPECT_EQ(samples, 2);  // elapsed 14 s < 1 + 15
  sim.tick(2.0f, config, 2.0f);
  EXPECT_EQ(samples, 3);  // elapsed 16 s
  // Elapsed time is 16 s and the next regular sample is not due until 31 s, so the fourth sample
  // can come only from this request.
  sim.refreshLighting();
  sim.tick(0.1f, config, 2.0f);
  EXPECT_EQ(samples, 4);
  EXPECT_EQ(sim.illumination(), 0.5f);
}

}  // namespace
}  // namespace ximo
