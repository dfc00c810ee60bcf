// The swimmer: pose and projection, the stroke and trip, limb entry splashes (with their drops,
// waves and startle points) and kicks.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestTank.h"
#include "simulation/RandomSource.h"

namespace ximo {
namespace {

using testing::dippingHands;
using testing::dryHands;
using testing::tankWith;

// The same bare daylight tank as tankWith, with the swimmer switched on.
Configuration swimming(std::initializer_list<std::pair<Species, int>> counts = {}) {
  Configuration config = tankWith(counts);
  config.swimmer = true;
  return config;
}

TEST(SwimmerPose, StartsNearTheMiddleFacingRight) {
  AquariumSimulation sim({}, tankWith({}));
  const SwimmerPose pose = sim.pose(2.0f);
  // trip 0.02, close lens scale 0.022: rx = 0.39 − 5.75·0.022 = 0.2635.
  EXPECT_FLOAT_EQ(pose.x, 0.5f + std::sin(0.02f) * 0.2635f);
  // y grows downwards, so the body sits at about 0.165, a little under the surface at 0.133.
  EXPECT_FLOAT_EQ(pose.y, 0.133f + 0.72f * 2.0f * 0.022f);
  EXPECT_EQ(pose.scale, 0.022f);
  // The heading is the direction (cos trip, 0.29·sin trip) brought to length 1. At trip 0.02 the
  // second part is only 0.0058, so the swimmer faces almost straight right.
  const float towards = 0.29f * std::sin(0.02f);
  const float length = std::sqrt(std::cos(0.02f) * std::cos(0.02f) + towards * towards);
  EXPECT_FLOAT_EQ(pose.cosine, std::cos(0.02f) / length);
  EXPECT_FLOAT_EQ(pose.sine, towards / length);
  EXPECT_FLOAT_EQ(pose.cosine * pose.cosine + pose.sine * pose.sine, 1.0f);
  EXPECT_EQ(pose.phase, 0.0f);
}

TEST(SwimmerPose, ProjectionTable) {
  // Poses written by hand with a heading of exactly 0 or 90 degrees, so each axis can be checked
  // by itself without the trip.
  const SwimmerPose facingRight{
      .x = 0.5f, .y = 0.2f, .scale = 0.02f, .cosine = 1, .sine = 0, .phase = 0};
  const SwimmerPose towardsViewer{
      .x = 0.5f, .y = 0.2f, .scale = 0.02f, .cosine = 0, .sine = 1, .phase = 0};
  // px is forwards, py up and pz sideways, all in body units that the pose's scale turns into tank
  // units.
  struct Case {
    const SwimmerPose* pose;
    float px, py, pz;
    Float2 expected;
  };
  const Case cases[] = {
      {&facingRight, 0, 0, 0, {0.5f, 0.2f}},
      {&facingRight, 1, 0, 0, {0.52f, 0.2f}},                         // forwards
      {&facingRight, 0, 1, 0, {0.5f, 0.2f - 2.0f * 0.02f}},           // up, by aspect
      {&facingRight, 0, 0, 1, {0.5f, 0.2f - 0.045f * 2.0f * 0.02f}},  // sideways: a little up
      {&towardsViewer, 1, 0, 0, {0.5f, 0.2f - 0.045f * 2.0f * 0.02f}},
      {&towardsViewer, 0, 0, 1, {0.48f, 0.2f}},
  };
  for (const Case& c : cases) {
    // Vertical shifts carry the aspect too: one unit up is 2 · 0.02 = 0.04, while a unit of depth
    // lifts the point by only 0.0018.
    const Float2 got = c.pose->project(c.px, c.py, c.pz, 2.0f);
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.y, c.expected.y);
  }
}

TEST(Swimmer, OffFreezesTheStrokeAndForgetsTheLimbs) {
  AquariumSimulation sim(dippingHands(), tankWith({}));
  // Two seconds would be plenty for kicks and a limb entry if the stroke were running.
  for (int i = 0; i < 120; ++i) sim.tick(1.0f / 60.0f, tankWith({}), 2.0f);
  EXPECT_EQ(sim.trip(), 0.02f);
  EXPECT_EQ(sim.swam(), 0.0f);
  EXPECT_TRUE(sim.waves.empty());
  EXPECT_TRUE(sim.drops().empty());
  EXPECT_TRUE(sim.lastHands().empty());

  sim.tick(0.1f, swimming(), 2.0f);
  EXPECT_EQ(sim.lastHands().size(), 4u);
  // 0.1 s is short of the 0.235 s between kicks, so the timer has not yet gone back.
  EXPECT_GT(sim.kickElapsed(), 0.0f);
  sim.tick(0.1f, tankWith({}), 2.0f);
  // An entry is found by comparing a limb with its last position. Forgetting the positions keeps a
  // later restart from taking a stale one for a crossing.
  EXPECT_TRUE(sim.lastHands().empty());
  EXPECT_EQ(sim.kickElapsed(), 0.0f);
}

TEST(Swimmer, StrokeAndTripAdvanceWithTheLens) {
  AquariumSimulation sim(dryHands(), swimming());
  sim.tick(0.1f, swimming(), 2.0f);
  // At the close lens the trip grows by 0.2524 a second, so 0.1 s takes it from 0.02 to 0.04524.
  EXPECT_FLOAT_EQ(sim.trip(), 0.02f + (4.2f * 0.022f + 0.16f) * 0.1f);
  EXPECT_FLOAT_EQ(sim.swam(), 0.069f);
  for (int i = 0; i < 30; ++i) sim.tick(0.08f, swimming(), 2.0f);
  EXPECT_GE(sim.swam(), 0.0f);
  EXPECT_LT(sim.swam(), 1.0f);
  // 0.069 + 1.656 = 1.725, which wraps to 0.725. The tolerance covers the rounding of 30
  // additions.
  EXPECT_NEAR(sim.swam(), std::fmod(0.069f + 0.69f * 2.4f, 1.0f), 1e-5f);
}

TEST(Swimmer, KicksAtMostOncePerTick) {
  AquariumSimulation sim(dryHands(), swimming());
  // 0.5 s holds two kick periods (0.47 s) with 0.03 s over. The timer keeps the remainder, but
  // only one kick is made.
  sim.tick(0.5f, swimming(), 2.0f);
  EXPECT_FLOAT_EQ(sim.kickElapsed(), std::fmod(0.5f, 0.235f));
  EXPECT_NEAR(sim.kickElapsed(), 0.03f, 1e-6f);
  // One kick of strength 0.17: one wave, 8 particles of which 3 bubbles, no startle point.
  ASSERT_EQ(sim.waves.size(), 1u);
  const float k = 1.0f;  // close lens
  EXPECT_FLOAT_EQ(sim.waves[0].z, (0.009f * 0.17f + 0.002f) * k);
  EXPECT_FLOAT_EQ(sim.waves[0].w, 0.008f * 0.17f * k + 0.009f);
  const SwimmerPose pose = sim.pose(2.0f);
  // The feet splash 8.5 body units behind the pose, measured against the heading and read after
  // the tick has moved the swimmer.
  EXPECT_FLOAT_EQ(sim.waves[0].x, pose.x - 8.5f * pose.scale * pose.cosine);
  EXPECT_EQ(sim.drops().size(), 8u);
  EXPECT_EQ(std::count_if(sim.drops().begin(), sim.drops().end(),
                          [](const Particle& p) { return p.type == 1; }),
            3);
  EXPECT_TRUE(sim.startled().empty());

  int kicks = 0;
  for (int i = 0; i < 600; ++i) {
    // A wave lives 2.7 s, so about a dozen kick waves exist at once. That stays under the limit of
    // 20, where a new wave would no longer make the list longer.
    const std::size_t before = sim.waves.size();
    sim.tick(1.0f / 60.0f, swimming(), 2.0f);
    kicks += sim.waves.size() > before ? 1 : 0;
  }
  EXPECT_NEAR(kicks, 10.0 / 0.235, 1.5);  // about once per 0.235 s
}

TEST(Swimmer, KickSplashDrawsItsParticlesInOrder) {
  // Both lenses: the splash scales with k = scale / 0.022.
  for (const Lens lens : {Lens::close, Lens::miniature}) {
    SCOPED_TRACE(rawValue(lens));
    Configuration config = swimming();
    config.lens = lens;
    AquariumSimulation sim(dryHands(), config);
    sim.tick(0.5f, config, 2.0f);  // one kick, nothing else draws
    const SwimmerPose pose = sim.pose(2.0f);
    const float k = pose.scale / 0.022f;
    const float x = pose.x - 8.5f * pose.scale * pose.cosine;
    ASSERT_EQ(sim.waves.size(), 1u);
    EXPECT_EQ(sim.waves[0].z, (0.009f * 0.17f + 0.002f) * k);
    EXPECT_EQ(sim.waves[0].w, 0.008f * 0.17f * k + 0.009f);

    // A fresh source starts in the same state as the tank's own, so it yields the numbers the
    // splash used. The checks below must keep their order, because each next() takes the following
    // number: radius, offset, a bubble's depth, sideways speed, upward speed, a bubble's life.
    RandomSource replay;
    ASSERT_EQ(sim.drops().size(), 8u);
    for (std::size_t j = 0; j < 8; ++j) {
      SCOPED_TRACE(j);
      const Particle& drop = sim.drops()[j];
      const bool bubble = j % 3 == 0;
      EXPECT_EQ(drop.radius, (0.00065f + 0.00175f * replay.next()) * k);
      const float offset = (replay.next() - 0.5f) * 0.02f * k;
      // Bubbles start 0.012 to 0.061 (times k) below the surface, spray exactly on it.
      const float y = bubble ? 0.133f + (0.012f + 0.049f * replay.next()) * k : 0.133f;
      EXPECT_EQ(drop.point, (Float2{x + offset, y}));
      // A spread centred on zero plus a drift against the swimming direction.
      EXPECT_EQ(drop.velocity.x, ((replay.next() - 0.5f) * 0.14f - 0.037f * pose.cosine) * k);
      if (bubble) {
        // Negative is upwards. A bubble's rise, unlike the speed of spray, is not scaled by k.
        EXPECT_EQ(drop.velocity.y, -(0.023f + 0.047f * replay.next()));
        EXPECT_EQ(drop.life, 0.52f + 0.43f * replay.next());
        EXPECT_EQ(drop.type, 1);
      } else {
        // The strength of 0.17 gives a factor of 0.585, where full strength would give 1.
        EXPECT_EQ(drop.velocity.y, -(0.07f + 0.21f * replay.next()) * k * (0.5f + 0.5f * 0.17f));
        EXPECT_EQ(drop.life, 1.0f);
        EXPECT_EQ(drop.type, 0);
      }
      EXPECT_EQ(drop.age, 0.0f);
    }
    // 38 draws in all. Equal states also show that the splash took no number beyond those checked.
    EXPECT_EQ(sim.randomState(), replay.state());  // 3 bubbles × 6 draws + 5 drops × 4
  }
}

TEST(Drops, SprayFallsBackAndBubblesRiseOut) {
  AquariumSimulation sim(dryHands(), swimming());
  sim.tick(0.5f, swimming(), 2.0f);
  std::vector<Particle> previous = sim.drops();
  const Configuration still = tankWith({});  // swimmer off: no new splashes
  // The bound of 2 s is twice the longest life, and the loop ends early once the list is empty.
  for (int i = 0; i < 120 && !sim.drops().empty(); ++i) {
    sim.tick(1.0f / 60.0f, still, 2.0f);
    for (const Particle& drop : sim.drops()) {
      EXPECT_LT(drop.age, drop.life);
      // Spray may dip 0.003 below the surface before it counts as fallen back, and only while
      // moving down. New spray starts on the surface moving up, so it is not removed at once.
      const bool fellBack = drop.type == 0 && drop.point.y > 0.136f && drop.velocity.y > 0.0f;
      const bool roseOut = drop.type == 1 && drop.point.y < AquariumSimulation::surface;
      EXPECT_FALSE(fellBack || roseOut);
    }
    EXPECT_LE(sim.drops().size(), previous.size());
    previous = sim.drops();
  }
  EXPECT_TRUE(sim.drops().empty());  // all gone within a second
}

TEST(Swimmer, LimbEntrySplashesOnceAndStartlesNearbyFish) {
  Configuration config = swimming({{Species::guppy, 24}});
  AquariumSimulation sim(dippingHands(), config);
  const float dt = 1.0f / 60.0f;
  sim.tick(dt, config, 2.0f);  // first tick: limbs recorded, no entry splash
  EXPECT_TRUE(sim.startled().empty());
  sim.instances(Species::guppy, 2.0f, 2.0f, dt);

  int entries = 0;
  for (int frame = 0; frame < 60 * 4; ++frame) {  // about 2.8 stroke cycles
    // The state before the tick is kept so that the crossing, the kick and the push can be worked
    // out independently of the tank.
    const Float2 before = sim.lastHands()[0];
    const float kickBefore = sim.kickElapsed();
    const std::size_t drops = sim.drops().size();
    std::vector<HabitatFish> fishBefore = sim.stock().at(Species::guppy);
    sim.tick(dt, config, 2.0f);
    const Float2 after = sim.lastHands()[0];
    // y grows downwards, so entering the water means going from at or above the surface to below
    // it.
    const bool entered =
        before.y <= AquariumSimulation::surface && after.y > AquariumSimulation::surface;
    // The timer only falls when a kick takes a period off it, as a step of 1/60 s is far shorter
    // than 0.235 s.
    const bool kicked = sim.kickElapsed() < kickBefore;
    // The list holds the entries of this tick alone; those of earlier ticks must be gone.
    ASSERT_EQ(sim.startled().size(), entered ? 1u : 0u);
    if (!entered) {
      // Each pass calls instances once, here or below, so the comparison with fishBefore spans one
      // tick and one call.
      sim.instances(Species::guppy, 2.0f, 2.0f, dt);
      continue;
    }
    ++entries;
    EXPECT_EQ(sim.startled()[0], (Float2{after.x, AquariumSimulation::surface}));
    // A full-strength splash: 27 particles (plus 8 when a kick fell on the same tick); drops made
    // earlier may have expired in this tick's drop step.
    const std::size_t made = 27u + (kicked ? 8u : 0u);
    EXPECT_GE(sim.drops().size(), made);
    EXPECT_LE(sim.drops().size(), drops + made);

    // Fish within 0.37 of the splash are pushed straight away from it; farther ones are not.
    const Float2 splash = sim.startled()[0];
    const auto records = sim.instances(Species::guppy, 2.0f, 2.0f, dt);
    const auto& fish = sim.stock().at(Species::guppy);
    int pushed = 0;
    for (std::size_t i = 0; i < fish.size(); ++i) {
      const HabitatFish& was = fishBefore[i];
      // Records need not come in the order of the stock, so each is found by its depth. This
      // relies on no two fish having the same depth.
      const auto record = std::find_if(records.begin(), records.end(), [&](const FishInstance& r) {
        return r.light.x == was.depth;
      });
      ASSERT_NE(record, records.end());
      // The velocity the fish would have without a splash: pulled back towards zero offset, then
      // damped. What remains after subtracting it is the push.
      const Float2 spring = (was.escapeVelocity - was.escape * 11.0f * dt) * std::exp(-5.3f * dt);
      const Float2 impulse = fish[i].escapeVelocity - spring;
      // The drawn position contains the escape offset, so taking it off gives the undisturbed
      // place from which the distance is measured.
      const Float2 away = Float2{record->body.x, record->body.y} - fish[i].escape - splash;
      const float distance = std::hypot(away.x, away.y);
      const float strength = std::hypot(impulse.x, impulse.y);
      // Distances between 0.3699 and 0.3701 are left unchecked, since rounding could put such a
      // fish on either side of the limit.
      if (distance > 0.3701f) {
        EXPECT_LT(strength, 1e-7f);
      }
      if (distance < 0.3699f) {
        ++pushed;
        // The push fades linearly to zero at 0.37 and is damped in the same step. At a distance of
        // 0.17 it is 0.2 · 0.46 = 0.092, damped to about 0.084.
        EXPECT_NEAR(strength, (0.37f - distance) * 0.46f * std::exp(-5.3f * dt), 1e-5f);
        // A positive dot product means the push points away from the splash, not towards it.
        EXPECT_GT(impulse.x * away.x + impulse.y * away.y, 0.0f);
      }
    }
    // Without a fish in range, the checks above would pass without testing any push.
    EXPECT_GT(pushed, 0);
  }
  EXPECT_GE(entries, 2);
  EXPECT_LE(entries, 3);  // once per stroke cycle: the limb stays under water between entries
}

TEST(Swimmer, EmptyOrMalformedHandTablesGiveNoLimbPoints) {
  // One frame with three limbs instead of four.
  HandTable threeLimbs = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
  // Taken by value because the elements of an initializer list are const, so the move below needs
  // a copy of its own.
  for (HandTable hands : {HandTable{}, threeLimbs}) {
    AquariumSimulation sim(std::move(hands), swimming());
    for (int i = 0; i < 120; ++i) sim.tick(1.0f / 60.0f, swimming(), 2.0f);
    EXPECT_TRUE(sim.lastHands().empty());
    EXPECT_TRUE(sim.startled().empty());
    EXPECT_FALSE(sim.waves.empty());  // kicks still splash
    EXPECT_GT(sim.swam(), 0.0f);
  }
}

TEST(Swimmer, FrameBlendWrapsFromTheLastFrameToTheFirst) {
  // Three frames with limb 0 at heights 0, 1, 2: between the last frame and the first the limb
  // runs from 2 back towards 0.
  HandTable hands;
  // Only limb 0 moves; the others have the same height in every frame.
  for (float height : {0.0f, 1.0f, 2.0f})
    hands.push_back({{0, height, 0}, {0, 9, 0}, {0, 9, 0}, {0, 9, 0}});
  AquariumSimulation sim(hands, swimming());
  // swam reaches 0.9 (R = 2.7: 70 % of the way from frame 2 to frame 0) after 0.9/0.69 s.
  const float dt = 0.9f / 0.69f / 10.0f;
  for (int i = 0; i < 10; ++i) sim.tick(dt, swimming(), 2.0f);
  const SwimmerPose pose = sim.pose(2.0f);
  // Phase 0.9 of three frames is 2.7, so f is about 0.7 and the expected height 0.3 · 2 + 0.7 · 0
  // = 0.6.
  const float f = 3.0f * pose.phase - std::floor(3.0f * pose.phase);
  // The expected point blends frame 2 with frame 0, which holds only for a phase from 2/3 up to 1,
  // so the test stops if the stroke is elsewhere.
  ASSERT_NEAR(pose.phase, 0.9f, 1e-4f);
  const Float2 expected = pose.project(0, (1.0f - f) * 2.0f + f * 0.0f, 0, 2.0f);
  EXPECT_FLOAT_EQ(sim.lastHands()[0].x, expected.x);
  EXPECT_FLOAT_EQ(sim.lastHands()[0].y, expected.y);
}

}  // namespace
}  // namespace ximo
