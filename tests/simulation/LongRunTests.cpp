// Long runs and hostile inputs: hours of a busy tank stay finite, and NaN or infinite frame times
// and aspects never crash.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestTank.h"

namespace ximo {
namespace {

using testing::dippingHands;
using testing::finite;

// Every state value and record of the tank is a finite number.
void expectFinite(AquariumSimulation& sim, float aspect) {
  // A failed ASSERT in this void helper returns only from the helper, so the calling loop runs on
  // after the failure is recorded.
  for (const auto& [kind, fish] : sim.stock()) {
    for (const HabitatFish& f : fish) {
      ASSERT_TRUE(finite(f.escape) && finite(f.escapeVelocity) && finite(f.forageOffset) &&
                  finite(f.forageVelocity) && std::isfinite(f.tilt));
      if (f.heading) {
        // The heading is optional, and a fish without one passes.
        ASSERT_TRUE(std::isfinite(*f.heading));
      }
    }
  }
  for (const Pellet& p : sim.pellets()) ASSERT_TRUE(finite(p.point) && finite(p.velocity));
  for (const Particle& p : sim.drops()) ASSERT_TRUE(finite(p.point) && finite(p.velocity));
  for (const Wave& w : sim.waves) ASSERT_TRUE(finite(w));
  for (const float h : sim.surfaceField()) ASSERT_TRUE(std::isfinite(h));
  for (const ParticleInstance& r : sim.particles(aspect))
    ASSERT_TRUE(finite(r.geometry) && finite(r.style));
  ASSERT_TRUE(std::isfinite(sim.night) && std::isfinite(sim.scale()) && std::isfinite(sim.trip()));
}

TEST(LongRun, FiveThousandSecondsOfABusyTankStayFinite) {
  Configuration config = Configuration{};
  config.swimmer = true;
  config.lighting = Lighting::day;
  config.counts["mandarinfish"] = 3;
  AquariumSimulation sim(dippingHands(), config);
  const float dt = 0.0625f;  // exact in binary: 80 000 ticks are exactly 5000 s
  for (int i = 0; i < 80000; ++i) {
    // Every 400 ticks is every 25 s. The place steps through 15 values from 0.2 to 0.76 and then
    // repeats.
    if (i % 400 == 0) sim.feed(0.2f + 0.0001f * static_cast<float>(i % 6000));
    // True at ticks 10000, 30000, 50000 and 70000, so the scale changes under a running tank four
    // times.
    if (i % 20000 == 10000)
      config.lens = config.lens == Lens::close ? Lens::miniature : Lens::close;
    sim.tick(dt, config, 2.0f);
    for (Species kind : allSpecies) {
      for (const FishInstance& r : sim.instances(kind, 2.0f, 1.8f, dt)) {
        ASSERT_TRUE(finite(r.body) && finite(r.motion) && finite(r.light)) << "tick " << i;
      }
    }
    // The draw records are checked on every tick, the whole state only every 62.5 s.
    if (i % 1000 == 0) expectFinite(sim, 2.0f);
  }
  expectFinite(sim, 2.0f);
  // 904 is 5000 − 4096, so the expected clock has wrapped once. Exact equality works because every
  // step is a power of two.
  EXPECT_EQ(sim.time(), 904.0f);
  EXPECT_GT(sim.eaten, 0);
}

TEST(LongRun, NonFiniteFrameTimesAndAspectsDoNotCrash) {
  // 1e30 is finite itself, but its square overflows a float.
  const float hostile[] = {NAN, INFINITY, -INFINITY, 0.0f, -1.0f, 1e30f};
  for (const float value : hostile) {
    SCOPED_TRACE(value);
    Configuration config = testing::fullTank();
    config.swimmer = true;
    // A new tank for each value keeps the damage of one from hiding or causing that of the next.
    AquariumSimulation sim(dippingHands(), config);
    sim.feed(0.5f);
    for (int i = 0; i < 5; ++i) {
      // From the second round on, this ordinary tick has to cope with whatever state the hostile
      // one left.
      sim.tick(1.0f / 60.0f, config, 2.0f);
      sim.tick(value, config, value);
      sim.feed(value);
      for (Species kind : allSpecies) sim.instances(kind, value, value, value);
      sim.surfaceField();
      sim.particles(value);
      sim.pose(value);
      sim.time();
    }
    EXPECT_LE(sim.foodCount(), 64);
    EXPECT_LE(sim.waves.size(), 20u);
  }
}

}  // namespace
}  // namespace ximo
