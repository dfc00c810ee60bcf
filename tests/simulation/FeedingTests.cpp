// Feeding: batch sizes, the 64-pellet limit with its ripple, pellet motion and expiry.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestTank.h"
#include "simulation/RandomSource.h"

namespace ximo {
namespace {

using testing::tankWith;

// Ticks an empty tank by dt without fish.
void advance(AquariumSimulation& sim, float dt) {
  // No fish are stocked and instances() is not called, so nothing eats the pellets: their number
  // changes only through feeding and expiry.
  sim.tick(dt, tankWith({}), 2.0f);
}

TEST(Feeding, BatchSizeFollowsTheGapAndTheCount) {
  struct Case {
    const char* name;
    std::vector<float> pauses;  // simulation time before each feed after the first
    std::int64_t dropped;       // pellets the last feed adds
  };
  // The gap since the previous feed picks the batch: 2 up to 0.21875 s, 5 at 0.25 and 0.3 s, 10 at
  // 0.6 s and above, cut to the room left below 64. The pauses 1, 1, 1, 1, 0.3, 0.3 give 10 + 40 +
  // 5 + 5 = 60 pellets, so a final long pause adds 4 instead of 10. The pauses are too short for a
  // pellet to expire.
  const Case cases[] = {
      {"first feed", {}, 10},
      {"0.1 s after", {0.1f}, 2},
      {"0.21875 s after", {0.21875f}, 2},
      {"0.25 s after", {0.25f}, 5},
      {"0.3 s after", {0.3f}, 5},
      {"0.6 s after", {0.6f}, 10},
      {"60 present, long pause: filled to 64", {1, 1, 1, 1, 0.3f, 0.3f, 1}, 4},
      {"60 present, rapid: two more", {1, 1, 1, 1, 0.3f, 0.3f, 0.1f}, 2},
      {"62 present, rapid: filled to 64", {1, 1, 1, 1, 0.3f, 0.3f, 0.1f, 0.1f}, 2},
      {"57 present, 0.3 s: five more", {1, 1, 1, 1, 0.3f, 0.1f, 0.3f}, 5},
      {"57 present, long pause: filled to 64", {1, 1, 1, 1, 0.3f, 0.1f, 1}, 7},
      {"64 present: none", {1, 1, 1, 1, 0.3f, 0.3f, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AquariumSimulation sim({}, tankWith({}));
    sim.feed(0.5f);
    // Stays zero when there are no pauses, so the first row measures the opening feed itself.
    std::int64_t before = 0;
    for (const float pause : c.pauses) {
      advance(sim, pause);
      // Read after the pause and before the feed, so the difference covers the last batch alone.
      before = sim.foodCount();
      sim.feed(0.5f);
    }
    EXPECT_EQ(sim.foodCount() - before, c.dropped);
  }
}

TEST(Feeding, PelletsComeFromFiveDrawsEach) {
  AquariumSimulation sim({}, tankWith({}));
  sim.feed(0.3f);
  RandomSource replay;
  for (const Pellet& pellet : sim.pellets()) {
    // Separate declarators are evaluated left to right, which fixes the order of the draws; as
    // arguments of one call their order would be unspecified.
    const float u1 = replay.next(), u2 = replay.next(), u3 = replay.next(), u4 = replay.next(),
                u5 = replay.next();
    EXPECT_EQ(pellet.seed, u1 * 6.28f);
    EXPECT_EQ(pellet.point, (Float2{(u2 - 0.5f) * 0.045f + 0.3f, 0.113f - 0.075f * u3}));
    EXPECT_EQ(pellet.velocity, (Float2{(u4 - 0.5f) * 0.055f, 0.07f * u5}));
    EXPECT_EQ(pellet.age, 0.0f);
    EXPECT_FALSE(pellet.underwater);
    EXPECT_LT(pellet.point.y, AquariumSimulation::surface);
  }
  EXPECT_EQ(sim.randomState(), replay.state());
}

TEST(Feeding, PositionIsClampedIntoTheTank) {
  // The centre is held between 0.09 and 0.91, and NaN ends at the lower limit.
  const std::pair<float, float> cases[] = {
      {1.5f, 0.91f}, {0.91f, 0.91f}, {-1.0f, 0.09f}, {0.5f, 0.5f}, {NAN, 0.09f}};
  for (const auto& [given, centre] : cases) {
    SCOPED_TRACE(given);
    AquariumSimulation sim({}, tankWith({}));
    sim.feed(given);
    // Pellets scatter by at most 0.5 * 0.045 = 0.0225 around the centre; the rest of the tolerance
    // absorbs rounding.
    for (const Pellet& pellet : sim.pellets()) EXPECT_NEAR(pellet.point.x, centre, 0.0226f);
  }
}

TEST(Feeding, FullTankRipplesInsteadOfDropping) {
  AquariumSimulation sim({}, tankWith({}));
  // Six feeds of 10 give 60 pellets, and the seventh adds the last 4.
  for (int i = 0; i < 7; ++i) {
    sim.feed(0.5f);
    advance(sim, 1.0f);
  }
  ASSERT_EQ(sim.foodCount(), 64);
  // Pellets that fell in have made waves of their own, which could be mistaken for the ripple
  // tested next.
  sim.waves.clear();

  sim.feed(0.3f);  // no wave nearby: a new one
  ASSERT_EQ(sim.waves.size(), 1u);
  EXPECT_EQ(sim.waves[0].x, 0.3f);
  EXPECT_EQ(sim.waves[0].z, 0.002f);
  EXPECT_EQ(sim.waves[0].w, 0.008f);
  EXPECT_EQ(sim.foodCount(), 64);

  sim.waves[0].z = 0.001f;
  sim.feed(0.31f);  // a fresh wave within 0.023: strengthened, nothing added
  ASSERT_EQ(sim.waves.size(), 1u);
  EXPECT_EQ(sim.waves[0].z, 0.002f);
  sim.waves[0].z = 0.004f;
  sim.feed(0.31f);  // never weakened
  EXPECT_EQ(sim.waves[0].z, 0.004f);

  sim.waves[0].y = 0.2f;  // too old to count as fresh
  sim.feed(0.31f);
  EXPECT_EQ(sim.waves.size(), 2u);
}

TEST(Feeding, RapidFeedsStayWithinTheLimits) {
  Configuration config = tankWith({{Species::tetra, 24}});
  AquariumSimulation sim({}, config);
  for (int k = 0; k < 240; ++k) {
    // Feeds 1/120 s apart fill the tank within about 0.25 s, so most later ones meet the full-tank
    // ripple path. The three positions lie too far apart to share a wave.
    sim.feed(0.25f + 0.25f * static_cast<float>(k % 3));
    sim.tick(1.0f / 120.0f, config, 2.0f);
    sim.instances(Species::tetra, 2.0f, 2.0f, 1.0f / 120.0f);
    ASSERT_LE(sim.foodCount(), 64);
    ASSERT_LE(sim.waves.size(), 20u);
  }
}

TEST(Pellets, EachCrossesTheSurfaceWithinASecondMakingOneWave) {
  AquariumSimulation sim({}, tankWith({}));
  sim.feed(0.5f);
  std::size_t waves = 0;
  for (int i = 0; i < 60; ++i) {
    const std::size_t before = sim.waves.size();
    advance(sim, 1.0f / 60.0f);
    // Counts growth per frame, which equals the waves made as long as none expires during this
    // second.
    waves += sim.waves.size() - before;
    for (const Pellet& pellet : sim.pellets()) {
      EXPECT_EQ(pellet.underwater, pellet.point.y >= AquariumSimulation::surface);
    }
  }
  EXPECT_EQ(waves, 10u);
  for (const Wave& wave : sim.waves) {
    EXPECT_EQ(wave.z, 0.0018f);
    EXPECT_EQ(wave.w, 0.0055f);
  }
  EXPECT_TRUE(std::all_of(sim.pellets().begin(), sim.pellets().end(),
                          [](const Pellet& p) { return p.underwater; }));
}

TEST(Pellets, SinkWithAWobbleAndRestOnTheBottom) {
  AquariumSimulation sim({}, tankWith({}));
  sim.feed(0.5f);
  int resting = 0;
  // Stops at 37 s, one second before the pellets expire.
  for (int i = 0; i < 60 * 37; ++i) advance(sim, 1.0f / 60.0f);
  for (const Pellet& pellet : sim.pellets()) {
    const float bottom = 0.893f + 0.035f * std::sin(pellet.seed);
    EXPECT_LE(pellet.point.y, bottom);
    // Exact equality works because a resting pellet is held at this very value. Sinking speeds run
    // from 0.015 to 0.033, about 0.56 to 1.2 in 37 s, so fast pellets arrive while slow ones may
    // still be on their way.
    resting += pellet.point.y == bottom;
    EXPECT_EQ(pellet.velocity.y, 0.024f + 0.009f * std::cos(pellet.seed));
    EXPECT_EQ(pellet.velocity.x, 0.007f * std::sin(1.1f * pellet.age + pellet.seed) +
                                     0.003f * std::cos(2.5f * pellet.age + pellet.seed));
  }
  EXPECT_GT(resting, 0);
}

TEST(Pellets, LiveThirtyEightSeconds) {
  AquariumSimulation sim({}, tankWith({}));
  sim.feed(0.5f);
  // Steps of 2 s add up exactly in a float, which lets the test hit the limit itself: a pellet
  // aged 38 s survives, and one slightly older is removed.
  for (int i = 0; i < 19; ++i) advance(sim, 2.0f);  // age exactly 38
  EXPECT_EQ(sim.pellets().front().age, 38.0f);
  EXPECT_EQ(sim.foodCount(), 10);
  advance(sim, 0.001f);
  EXPECT_EQ(sim.foodCount(), 0);
}

}  // namespace
}  // namespace ximo
