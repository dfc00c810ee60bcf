// Fish behaviour and their drawing records: the track, the first records of a new tank, startle,
// food choice, eating and the depth order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TestTank.h"
#include "simulation/FishTrack.h"
#include "simulation/RandomSource.h"

namespace ximo {
namespace {

using testing::tankWith;

TEST(FishTrack, StadiumPiecesTable) {
  // L = 0.5, r = 0.1: the four pieces at chosen distances (phase offset 0, speed 1).
  const FishTrack track{0.5f, 1.0f, 0.0f, 0.5f, 0.1f};
  // Length of one half-circle end, about 0.314, which makes the whole perimeter about 1.628.
  const float bend = pi * 0.1f;
  struct Case {
    double distance;
    float x, z, angle;
  };
  // The track is centred on 0.5, so its straights run from 0.25 to 0.75 and the ends reach 0.1
  // further. In the fourth row the fish has passed the far straight and the right bend and is 0.1
  // into the way back: 0.75 - 0.1 = 0.65.
  const Case cases[] = {
      {0.0, 0.25f, -0.1f, 0.0f},                        // start of the far straight
      {0.4, 0.65f, -0.1f, 0.0f},                        // moving right
      {0.5 + bend / 2, 0.85f, 0.0f, pi / 2},            // tip of the right end
      {0.5 + bend + 0.1, 0.65f, 0.1f, pi},              // near straight, moving left
      {1.0 + bend + bend / 2, 0.15f, 0.0f, 1.5f * pi},  // tip of the left end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const TrackPoint at = trackPoint(track, c.distance);
    EXPECT_NEAR(at.x, c.x, 1e-6f);
    EXPECT_NEAR(at.z, c.z, 1e-6f);
    EXPECT_NEAR(at.angle, c.angle, 2e-6f);
    EXPECT_FLOAT_EQ(at.perimeter, 2.0f * (0.5f + bend));
  }
  // The distance wraps after one perimeter, reduced in double precision.
  const double lap = static_cast<double>(2.0f * (0.5f + bend));
  // A thousand laps plus 0.4 must land where 0.4 alone does. The lap is the float perimeter
  // widened to double, because a more precise value would drift from the one used for wrapping.
  EXPECT_NEAR(trackPoint(track, 1000 * lap + 0.4).x, 0.65f, 1e-5f);
}

TEST(FishTrack, RemainderEqualsFmodExactly) {
  // Random and adversarial dividends (just below, at and above multiples of the perimeter).
  RandomSource random;
  const float perimeters[] = {1.3967f, 0.99f, 2.0f * (0.72f + pi * 0.066f), 1e-3f};
  for (const float p : perimeters) {
    const double wide = static_cast<double>(p);
    for (int i = 0; i < 20000; ++i) {
      // Dividends reach up to 100 000 perimeters, and the results must match fmod to the last bit.
      const double a = static_cast<double>(random.next()) * 1e5 * wide;
      ASSERT_EQ(remainderOf(a, p), std::fmod(a, wide)) << a;
      // The division rounds, so this may lie slightly off a true multiple; with its two
      // neighbouring doubles it probes the spots where a quotient is easily wrong by one.
      const double multiple = std::floor(a / wide) * wide;
      for (const double b :
           {multiple, std::nextafter(multiple, 0.0), std::nextafter(multiple, 1e300)}) {
        ASSERT_EQ(remainderOf(b, p), std::fmod(b, wide)) << b;
      }
    }
    // fmod keeps the sign of the dividend, so -1 must give a negative result.
    for (const double odd : {0.0, -1.0, 1e300, static_cast<double>(NAN)}) {
      const double expected = std::fmod(odd, wide);
      const double got = remainderOf(odd, p);
      // NaN never equals itself, hence the separate test for both being NaN.
      EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected)));
    }
  }
}

TEST(FishTrack, TetraSchoolsOfSeven) {
  HabitatFish fish;
  fish.seed = 1.0f;
  fish.variation = 0.5f;
  // Seed and variation stay fixed, so differences between the tetra offsets come from the index
  // alone. Indexes 0 to 6 share one offset, and each further group of seven adds 0.74: index 14
  // gives 2 * 0.74 = 1.48.
  const float first = fishTrack(Species::tetra, fish, 0).phaseOffset;
  EXPECT_EQ(fishTrack(Species::tetra, fish, 6).phaseOffset, first);
  EXPECT_FLOAT_EQ(fishTrack(Species::tetra, fish, 7).phaseOffset - first, 0.74f);
  EXPECT_FLOAT_EQ(fishTrack(Species::tetra, fish, 14).phaseOffset - first, 1.48f);
  EXPECT_EQ(fishTrack(Species::guppy, fish, 7).phaseOffset, 0.32f);
  EXPECT_FLOAT_EQ(fishTrack(Species::guppy, fish, 0).speed, 0.043f);
}

TEST(FishRecords, FirstFrameOfTheDefaultTank) {
  // Recomputed in python3 with float32 rounding after every operation: tetras 0 and 7 after one
  // tick and one instances() call of 1/60 s at aspect 2 and image ratio 2.
  Configuration config = tankWith({{Species::tetra, 8}});
  AquariumSimulation sim({}, config);
  const float dt = 1.0f / 60.0f;
  sim.tick(dt, config, 2.0f);
  const auto records = sim.instances(Species::tetra, 2.0f, 2.0f, dt);
  ASSERT_EQ(records.size(), 8u);
  const auto& fish = sim.stock().at(Species::tetra);
  // Records come sorted by depth and carry no index, so a fish is found by its depth, which is
  // copied unchanged and can be compared exactly. If nothing matches, the zero record returned
  // makes the checks below fail.
  auto recordOf = [&](std::size_t index) {
    for (const FishInstance& r : records) {
      if (r.light.x == fish[index].depth) return r;
    }
    return FishInstance{};
  };
  struct Expected {
    std::size_t index;
    float body[4], motion[3], tilt;
  };
  // Fish 0 and 7 belong to different schools, so the second row also covers the school offset.
  const Expected expected[] = {
      {0,
       {0.7387529f, 0.4302864f, 0.05532597f, 0.05532597f},
       {1.0f, 4.4252214f, 0.0f},
       0.0029685919f},
      {7,
       {0.24866867f, 0.54758596f, 0.0563515f, 0.0563515f},
       {-1.0f, 3.6179843f, -8.742278e-08f},
       0.0030756649f},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.index);
    const FishInstance r = recordOf(e.index);
    EXPECT_FLOAT_EQ(r.body.x, e.body[0]);
    EXPECT_FLOAT_EQ(r.body.y, e.body[1]);
    EXPECT_FLOAT_EQ(r.body.z, e.body[2]);
    EXPECT_FLOAT_EQ(r.body.w, e.body[3]);  // image ratio 2 at aspect 2: height lane = length
    EXPECT_FLOAT_EQ(r.motion.x, e.motion[0]);
    EXPECT_FLOAT_EQ(r.motion.y, e.motion[1]);
    // An absolute tolerance, since a comparison in float steps is far too strict around zero.
    EXPECT_NEAR(r.motion.z, e.motion[2], 1e-7f);
    EXPECT_EQ(r.motion.w, 0.0f);
    EXPECT_EQ(r.light.x, fish[e.index].depth);
    EXPECT_FLOAT_EQ(r.light.y, e.tilt);
    EXPECT_EQ(r.light.z, 0.0f);
    EXPECT_EQ(r.light.w, 0.0f);
  }
}

TEST(FishRecords, SortedByDepthAcrossCountChanges) {
  AquariumSimulation sim({}, tankWith({}));
  // The counts shrink, grow, fall to zero and refill, so an order left over from an earlier count
  // would show up as a wrong size or sequence.
  for (const int count : {24, 10, 17, 1, 0, 24}) {
    SCOPED_TRACE(count);
    const Configuration config = tankWith({{Species::guppy, count}});
    sim.tick(0.02f, config, 2.0f);
    const auto records = sim.instances(Species::guppy, 2.0f, 1.5f, 0.02f);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(count));
    std::vector<float> depths;
    for (const HabitatFish& fish : sim.stock().at(Species::guppy)) depths.push_back(fish.depth);
    // The stock keeps its creation order; the expected drawing order is therefore sorted here,
    // from the smallest depth up.
    std::stable_sort(depths.begin(), depths.end());
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].light.x, depths[i]);
    // Height is length times aspect over image ratio, here 2 / 1.5, or about 1.33 times the
    // length.
    for (const FishInstance& r : records) EXPECT_FLOAT_EQ(r.body.w, r.body.z * 2.0f / 1.5f);
  }
}

TEST(FishRecords, EmptyForUnstockedAndForZeroCounts) {
  AquariumSimulation sim({}, tankWith({{Species::cory, 3}}));
  // The constructor received three cories, but fish exist only once a tick has stocked them.
  EXPECT_TRUE(sim.instances(Species::cory, 2.0f, 2.0f, 0.1f).empty());  // no tick yet
  sim.tick(0.1f, tankWith({{Species::cory, 3}}), 2.0f);
  EXPECT_EQ(sim.instances(Species::cory, 2.0f, 2.0f, 0.1f).size(), 3u);
  sim.tick(0.1f, tankWith({}), 2.0f);
  EXPECT_TRUE(sim.instances(Species::cory, 2.0f, 2.0f, 0.1f).empty());
  // The species keeps its entry with an empty list, so lookups with at() still succeed.
  EXPECT_EQ(sim.stock().count(Species::cory), 1u);
}

// Runs one species alone for `seconds` of 1/60 s frames.
void run(AquariumSimulation& sim, const Configuration& config, Species kind, float seconds) {
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
    sim.tick(dt, config, 2.0f);
    // The tick moves clock and pellets; this call updates the fish themselves, so leaving it out
    // would freeze their headings and food choices.
    sim.instances(kind, 2.0f, 2.0f, dt);
  }
}

TEST(FishMotion, UndisturbedFishStayOnTheirTrackFacingTheWayTheyGo) {
  Configuration config = tankWith({{Species::blueTang, 6}});
  AquariumSimulation sim({}, config);
  run(sim, config, Species::blueTang, 20.0f);
  const auto& fish = sim.stock().at(Species::blueTang);
  // A step of zero fetches records for the current moment without easing the fish any further.
  const auto records = sim.instances(Species::blueTang, 2.0f, 2.0f, 0.0f);
  for (std::size_t i = 0; i < fish.size(); ++i) {
    SCOPED_TRACE(i);
    const FishTrack track = fishTrack(Species::blueTang, fish[i], i);
    // The position follows directly from the elapsed time, so it can be recomputed here instead of
    // being followed frame by frame.
    const TrackPoint at = trackPoint(track, sim.elapsed());
    // With no food and no hands both displacements stay exactly zero, which the exact position
    // match below depends on.
    EXPECT_EQ(fish[i].forageOffset, Float2{});
    EXPECT_EQ(fish[i].escape, Float2{});
    // Angles wrap: compare directions.
    EXPECT_NEAR(std::cos(*fish[i].heading), std::cos(at.angle), 0.1f);
    EXPECT_NEAR(std::sin(*fish[i].heading), std::sin(at.angle), 0.1f);
    // Records are in depth order rather than stock order, so each fish is searched for by depth
    // and position together.
    bool drawnOnTrack = false;
    for (const FishInstance& r : records)
      drawnOnTrack |= r.body.x == at.x && r.light.x == fish[i].depth;
    EXPECT_TRUE(drawnOnTrack);
  }
}

TEST(FishMotion, DtZeroEasesNothing) {
  Configuration config = tankWith({{Species::angel, 2}});
  AquariumSimulation sim({}, config);
  // One second of motion gives the fish headings and tilts, so an unwanted change would be
  // visible.
  run(sim, config, Species::angel, 1.0f);
  // Copied because instances() updates the stocked fish in place.
  const std::vector<HabitatFish> before = sim.stock().at(Species::angel);
  sim.instances(Species::angel, 2.0f, 2.0f, 0.0f);
  const auto& after = sim.stock().at(Species::angel);
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].heading, before[i].heading);
    EXPECT_EQ(after[i].tilt, before[i].tilt);
    EXPECT_EQ(after[i].forageOffset, before[i].forageOffset);
    EXPECT_EQ(after[i].forageVelocity, before[i].forageVelocity);
  }
}

// The tank after feeding at x and running until the pellets are under water.
struct FedTank {
  // Must stay declared before the simulation: members are initialised in declaration order, and
  // the simulation is built from this one after the parameter has been moved from.
  Configuration config;
  AquariumSimulation sim;
  FedTank(Configuration c, float x, float seconds) : config(std::move(c)), sim({}, config) {
    // A tick of zero length stocks the fish without advancing the clock.
    sim.tick(0.0f, config, 2.0f);
    sim.feed(x);
    // Only ticks run here. Fish choose and eat food in instances(), so all ten pellets are still
    // there when the test takes over.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
      sim.tick(1.0f / 60.0f, config, 2.0f);
  }
};

TEST(FishMotion, PelletsInTheAirAreNeverChosen) {
  // Zero seconds skips the loop in the constructor, leaving the fresh pellets above the surface.
  FedTank tank(tankWith({{Species::guppy, 24}}), 0.5f, 0.0f);
  tank.sim.instances(Species::guppy, 2.0f, 2.0f, 1.0f / 60.0f);
  for (const HabitatFish& fish : tank.sim.stock().at(Species::guppy)) EXPECT_FALSE(fish.foodID);
  EXPECT_EQ(tank.sim.foodCount(), 10);
}

TEST(FishMotion, FishWithinReachChaseTheNearestPelletAndKeepIt) {
  FedTank tank(tankWith({{Species::guppy, 24}}), 0.5f, 1.0f);
  // Pellets in the air are ignored by the fish, so the test stops here if one second was not
  // enough for all of them to fall in.
  ASSERT_TRUE(std::all_of(tank.sim.pellets().begin(), tank.sim.pellets().end(),
                          [](const Pellet& p) { return p.underwater; }));
  tank.sim.instances(Species::guppy, 2.0f, 2.0f, 1.0f / 60.0f);
  int chasing = 0;
  for (const HabitatFish& fish : tank.sim.stock().at(Species::guppy))
    chasing += fish.foodID.has_value();
  // Fish out of reach stay idle, so some chasers are expected but not all 24.
  EXPECT_GT(chasing, 0);

  // A chaser keeps its pellet even when the pellet is far beyond reach.
  const auto& fish = tank.sim.stock().at(Species::guppy);
  const auto chaser = std::find_if(fish.begin(), fish.end(), [](auto& f) { return f.foodID; });
  // The identity is copied, because the fish may take another target during the frames below.
  const std::int64_t chased = *chaser->foodID;
  for (int i = 0; i < 30; ++i) {
    tank.sim.tick(1.0f / 60.0f, tank.config, 2.0f);
    tank.sim.instances(Species::guppy, 2.0f, 2.0f, 1.0f / 60.0f);
    // The fish is looked up by its position in the stock, which holds because the counts do not
    // change.
    const auto& now =
        tank.sim.stock().at(Species::guppy)[static_cast<std::size_t>(chaser - fish.begin())];
    const bool stillThere = std::any_of(tank.sim.pellets().begin(), tank.sim.pellets().end(),
                                        [&](const Pellet& p) { return p.id == chased; });
    // Any guppy may eat this pellet, and from then on the chaser is free to pick another, so there
    // is nothing left to check.
    if (!stillThere) break;
    EXPECT_EQ(now.foodID, chased);
  }
}

TEST(FishMotion, FeedUntilEatenIntegratesPelletsWavesAndCount) {
  Configuration config = tankWith({{Species::tetra, 8}, {Species::guppy, 3}, {Species::angel, 2}});
  AquariumSimulation sim({}, config);
  sim.tick(0.0f, config, 2.0f);
  sim.feed(0.52f);
  ASSERT_EQ(sim.foodCount(), 10);
  // Identities start at 1, so ten pellets carry 1 to 10.
  for (std::int64_t i = 0; i < 10; ++i)
    EXPECT_EQ(sim.pellets()[static_cast<std::size_t>(i)].id, i + 1);

  int wavesMade = 0;
  std::set<std::int64_t> gone;
  // Ends after three pellets are eaten or 30 s have passed. That is below the 38 s life of a
  // pellet, so none can expire and blur the counts.
  for (int frame = 0; frame < 60 * 30 && sim.eaten < 3; ++frame) {
    const std::size_t wavesBefore = sim.waves.size();
    const auto underwaterBefore = std::count_if(sim.pellets().begin(), sim.pellets().end(),
                                                [](const Pellet& p) { return p.underwater; });
    sim.tick(1.0f / 60.0f, config, 2.0f);
    const auto underwaterAfter = std::count_if(sim.pellets().begin(), sim.pellets().end(),
                                               [](const Pellet& p) { return p.underwater; });
    // Waves only grow by crossings here (none are old enough to expire within 2.7 s).
    if (sim.elapsed() < 2.6) wavesMade += static_cast<int>(sim.waves.size() - wavesBefore);
    // Compared across the tick alone, where pellets fall in but none are eaten, so the number
    // under water cannot drop.
    EXPECT_GE(underwaterAfter, underwaterBefore);
    const std::int64_t eatenBefore = sim.eaten;
    const std::int64_t countBefore = sim.foodCount();
    for (Species kind : allSpecies) sim.instances(kind, 2.0f, 2.0f, 1.0f / 60.0f);
    // Summed over all species, each pellet that disappears must be counted as eaten exactly once.
    EXPECT_EQ(sim.eaten - eatenBefore, countBefore - sim.foodCount());
  }
  EXPECT_EQ(wavesMade, 10);  // one ripple per pellet
  EXPECT_GE(sim.eaten, 3);
  // Identities stay in creation order and are never reused.
  for (std::size_t i = 1; i < sim.pellets().size(); ++i) {
    EXPECT_LT(sim.pellets()[i - 1].id, sim.pellets()[i].id);
  }
  // Holds the last identity given out, unaffected by pellets that have been eaten.
  EXPECT_EQ(sim.pelletID(), 10);
}

TEST(FishMotion, ChasersNeverKeepAPelletThatWasGoneBeforeTheirUpdate) {
  // Many fish around few pellets: eaten pellets vanish at once, and a fish whose pellet was
  // eaten (by an earlier fish or in an earlier frame) retargets or turns idle.
  Configuration config = tankWith({{Species::tetra, 24}, {Species::angel, 24}});
  AquariumSimulation sim({}, config);
  sim.tick(0.0f, config, 2.0f);
  sim.feed(0.4f);
  // 40 s outlasts the life of a pellet, so any left uneaten would have expired by the end.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    sim.tick(1.0f / 60.0f, config, 2.0f);
    for (Species kind : {Species::tetra, Species::angel}) {
      // Rebuilt for each species after the tick, so pellets the tetras ate in this frame are
      // already missing when the angels update.
      std::set<std::int64_t> present;
      for (const Pellet& p : sim.pellets()) present.insert(p.id);
      const std::int64_t eatenBefore = sim.eaten;
      sim.instances(kind, 2.0f, 2.0f, 1.0f / 60.0f);
      EXPECT_EQ(sim.eaten - eatenBefore,
                static_cast<std::int64_t>(present.size()) - sim.foodCount());
      for (const HabitatFish& fish : sim.stock().at(kind)) {
        if (fish.foodID) {
          // The set dates from just before the update. A pellet eaten later in the same call is
          // still in it, so a fish may hold that target until its own next update.
          EXPECT_TRUE(present.count(*fish.foodID));
        }
      }
    }
  }
  EXPECT_EQ(sim.eaten, 10);  // all ten eaten before they expire at 38 s
  // Expiry would empty the tank as well, so this proves little without the eaten count above.
  EXPECT_EQ(sim.foodCount(), 0);
}

}  // namespace
}  // namespace ximo
