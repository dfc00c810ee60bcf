// The surface: wave ageing and the 20-wave limit, the height field, splashes, drops and the
// particle records.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestTank.h"

namespace ximo {
namespace {

using testing::tankWith;

TEST(Waves, AgeExpireAndNeverExceedTwenty) {
  AquariumSimulation sim({}, tankWith({}));
  // A wave is origin, age, amplitude and width. The first reaches 2.695 s in the next tick and
  // survives it, then 2.705 s in the one after.
  sim.waves = {{0.1f, 2.69f, 0.001f, 0.01f}, {0.2f, 0.0f, 0.001f, 0.01f}};
  sim.tick(0.005f, tankWith({}), 2.0f);
  ASSERT_EQ(sim.waves.size(), 2u);
  sim.tick(0.01f, tankWith({}), 2.0f);  // the first is now older than 2.7 s
  ASSERT_EQ(sim.waves.size(), 1u);
  EXPECT_EQ(sim.waves[0].x, 0.2f);
  EXPECT_FLOAT_EQ(sim.waves[0].y, 0.015f);

  // A full tank ripples on every feed; the 21st wave pushes out the oldest.
  for (int i = 0; i < 7; ++i) {
    // Each feed drops 10 pellets, so seven would make 70 and the count stops at 64. One second
    // between feeds is too short for the pellets to run out of their 38 s.
    sim.feed(0.5f);
    sim.tick(1.0f, tankWith({}), 2.0f);
  }
  ASSERT_EQ(sim.foodCount(), 64);
  // The feeds above left waves of their own, which would upset the count and the order below.
  sim.waves.clear();
  for (int i = 0; i < 25; ++i) {
    // Every feed has its own x, so the x of a wave tells which feed made it. No tick runs in
    // between, so none can leave by age.
    sim.feed(0.09f + 0.03f * static_cast<float>(i));
    ASSERT_LE(sim.waves.size(), 20u);
  }
  EXPECT_EQ(sim.waves.size(), 20u);
  // 25 feeds less 20 places drop the first five, so the front is feed number 5, at 0.24.
  EXPECT_FLOAT_EQ(sim.waves.front().x, 0.09f + 0.03f * 5);
}

TEST(SurfaceField, ZeroWithoutWaves) {
  AquariumSimulation sim({}, tankWith({}));
  const auto field = sim.surfaceField();
  EXPECT_TRUE(std::all_of(field.begin(), field.end(), [](float h) { return h == 0.0f; }));
}

TEST(SurfaceField, NewPelletWaveTouchesSamples184To199) {
  AquariumSimulation sim({}, tankWith({}));
  // The origin 0.5 falls at 191.5, between two samples. Sample 184 lies about 3.56 widths away and
  // 183 about 4.04, so the test also fixes where the wave is cut off.
  sim.waves = {{0.5f, 0.0f, 0.0018f, 0.0055f}};
  const auto field = sim.surfaceField();
  for (std::size_t k = 0; k < field.size(); ++k) {
    SCOPED_TRACE(k);
    if (k < 184 || k > 199) {
      EXPECT_EQ(field[k], 0.0f);
      continue;
    }
    // Distance from the origin in wave widths, with the 384 samples running from 0 to 1 inclusive.
    const float d = (static_cast<float>(k) / 383.0f - 0.5f) / 0.0055f;
    EXPECT_FLOAT_EQ(field[k], 0.0018f * std::exp(-0.65f * (d * d)) * std::cos(3.9f * d));
  }
}

TEST(SurfaceField, FrontsSpreadFadeAndAdd) {
  // An aged wave: two fronts 0.083·age either side, each on its own side of the origin, with the
  // amplitude faded by e^(−1.75·age); two waves add up.
  AquariumSimulation sim({}, tankWith({}));
  const float age = 1.0f;
  sim.waves = {{0.5f, age, 0.01f, 0.008f}};
  const auto single = sim.surfaceField();
  // Copied out, so that the second call to surfaceField cannot alter the values it is compared
  // with.
  const std::vector<float> one(single.begin(), single.end());
  const float peakLeft = (0.5f - 0.083f) * 383.0f;
  // The left front peaks at 159.7. Cutting down to sample 159 leaves about 0.23 widths, where the
  // cosine is still about 0.62 and the height clearly not zero.
  const auto nearLeft = static_cast<std::size_t>(peakLeft);
  EXPECT_GT(std::fabs(one[nearLeft]), 0.0f);
  EXPECT_LE(std::fabs(one[nearLeft]), 0.01f * std::exp(-1.75f));
  EXPECT_EQ(one[191], 0.0f);  // between the fronts nothing remains
  EXPECT_EQ(one[0], 0.0f);
  // Samples k and 383 − k mirror each other about 191.5, where the origin lies.
  for (std::size_t k = 0; k < 192; ++k) EXPECT_NEAR(one[k], one[383 - k], 2e-5f);  // symmetric

  sim.waves.push_back(sim.waves[0]);
  const auto doubled = sim.surfaceField();
  for (std::size_t k = 0; k < one.size(); ++k) EXPECT_FLOAT_EQ(doubled[k], 2.0f * one[k]);
}

TEST(SurfaceField, WavesAtTheEdgesAndBeyondStayInRange) {
  AquariumSimulation sim({}, tankWith({}));
  // The first two waves have fronts that moved 0.0415 inwards, about 2.4 widths from the edge
  // sample, so both ends are still lifted. The other four have origins outside the tank or not
  // finite, which must neither index outside the field nor spoil it.
  sim.waves = {{0.0f, 0.5f, 0.01f, 0.017f}, {1.0f, 0.5f, 0.01f, 0.017f},
               {5.0f, 0.0f, 0.01f, 0.017f}, {-3.0f, 0.0f, 0.01f, 0.017f},
               {NAN, 0.0f, 0.01f, 0.017f},  {1e30f, 0.0f, 0.01f, 0.017f}};
  const auto field = sim.surfaceField();
  EXPECT_NE(field[0], 0.0f);
  EXPECT_NE(field[383], 0.0f);
  EXPECT_TRUE(std::all_of(field.begin(), field.end(), [](float h) { return std::isfinite(h); }));
}

TEST(Particles, AmbientBubblesOnly) {
  AquariumSimulation sim({}, tankWith({}));
  sim.tick(10.0f, tankWith({}), 2.0f);
  const auto records = sim.particles(2.0f);
  ASSERT_EQ(records.size(), 18u);
  const float t = sim.time();
  for (std::size_t i = 0; i < 18; ++i) {
    SCOPED_TRACE(i);
    const auto n = static_cast<float>(i);
    const float c = 0.371f * n + (0.065f + 0.013f * std::sin(4.0f * n)) * t;
    // The fraction of the climb done: the bubble goes from y 0.81 at 0 to 0.139 at 1, then starts
    // again.
    const float f = c - std::floor(c);
    const float size = 0.0007f + 0.00085f * (0.5f + 0.5f * std::sin(5.0f * n));
    const ParticleInstance& r = records[i];
    // Every third bubble belongs to the column at 0.845, the others to the one at 0.118. The
    // tolerance leaves room for a small sway that the expected value omits.
    EXPECT_NEAR(r.geometry.x, (i % 3 == 0 ? 0.845f : 0.118f) + 0.026f * std::sin(6.7f * n),
                0.0041f);
    EXPECT_FLOAT_EQ(r.geometry.y, 0.81f - 0.671f * f);
    EXPECT_FLOAT_EQ(r.geometry.z, size);
    EXPECT_FLOAT_EQ(r.geometry.w, 2.0f * size);
    // The sine is zero at both ends of the climb, so the jump back to the bottom is not seen.
    EXPECT_FLOAT_EQ(r.style.x, 0.46f * std::sin(3.14159265f * f));
    EXPECT_EQ(r.style.y, 1.0f);
    EXPECT_EQ(r.style.z, 0.0f);
    EXPECT_EQ(r.style.w, 0.0f);
  }
}

TEST(Particles, PelletsFollowTheBubblesAndFadeInTheirLastSecond) {
  AquariumSimulation sim({}, tankWith({}));
  sim.feed(0.5f);
  for (int i = 0; i < 37; ++i) sim.tick(1.0f, tankWith({}), 2.0f);
  sim.tick(0.5f, tankWith({}), 2.0f);  // age 37.5
  // The aspect differs from the one given to tick, so the heights below show that the argument of
  // this call is used.
  const auto records = sim.particles(1.5f);
  ASSERT_EQ(records.size(), 18u + 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    const Pellet& pellet = sim.pellets()[i];
    const ParticleInstance& r = records[18 + i];
    const float c = 0.0026f + 0.0009f * std::cos(pellet.seed);
    EXPECT_EQ(r.geometry.x, pellet.point.x);
    EXPECT_EQ(r.geometry.y, pellet.point.y);
    EXPECT_EQ(r.geometry.z, c);
    EXPECT_FLOAT_EQ(r.geometry.w,
                    (0.71f + 0.24f * std::sin(2.8f * pellet.age + pellet.seed)) * 1.5f * c);
    // What is left of a 38 s life at age 37.5.
    EXPECT_EQ(r.style.x, 0.5f);
    EXPECT_EQ(r.style.y, 2.0f);
    EXPECT_EQ(r.style.z, pellet.seed);
  }
}

}  // namespace
}  // namespace ximo
