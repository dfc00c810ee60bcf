// The water surface and what flies around it: waves (ageing, the 20-wave limit, the height field),
// splashes with their spray drops and bubbles, drop motion, and the particle records (drops,
// ambient bubbles, pellets).
#include <algorithm>
#include <cmath>

#include "simulation/AquariumSimulation.h"
#include "simulation/FishTrack.h"

namespace ximo {

namespace {

constexpr float waveLife = 2.7f;      // seconds
constexpr float frontSpeed = 0.083f;  // tank widths per second
constexpr float lastSample = static_cast<float>(AquariumSimulation::surfaceSamples - 1);

// Truncates towards zero after limiting to a range that any sample index lies well inside, so
// that huge or non-finite positions cannot overflow the conversion.
int sampleIndex(float position) {
  return static_cast<int>(std::clamp(position, -2.0f, lastSample + 2.0f));
}

// Adds one wave front at f to the field, on the samples of one side of the origin x0.
void addFront(std::span<float> field, float f, float x0, float amplitude, float width,
              bool leftOfOrigin) {
  const float support = 3.4f * width;
  const float low = (f - support) * lastSample;
  const float high = (f + support) * lastSample;
  if (std::isnan(low) || std::isnan(high)) return;
  const int first = std::max(0, sampleIndex(low));
  const int last = std::min(static_cast<int>(lastSample), sampleIndex(high) + 1);
  for (int k = first; k <= last; ++k) {
    const float at = static_cast<float>(k) / lastSample;
    if (leftOfOrigin ? !(at <= x0) : !(at >= x0)) continue;
    const float d = (at - f) / width;
    field[static_cast<std::size_t>(k)] +=
        amplitude * std::exp(-0.65f * (d * d)) * std::cos(3.9f * d);
  }
}

}  // namespace

void AquariumSimulation::addWave(Wave wave) {
  while (waves.size() >= maximumWaves) waves.erase(waves.begin());
  waves.push_back(wave);
}

void AquariumSimulation::ageWaves(float dt) {
  for (Wave& wave : waves) wave.y += dt;
  std::erase_if(waves, [](const Wave& wave) { return wave.y > waveLife; });
}

std::span<const float, AquariumSimulation::surfaceSamples> AquariumSimulation::surfaceField() {
  field_.fill(0.0f);
  for (const Wave& wave : waves) {
    const float x0 = wave.x;
    const float age = wave.y;
    const float amplitude = wave.z * std::exp(-1.75f * age);
    addFront(field_, x0 - frontSpeed * age, x0, amplitude, wave.w, true);
    addFront(field_, x0 + frontSpeed * age, x0, amplitude, wave.w, false);
  }
  return field_;
}

void AquariumSimulation::splash(float x, float heading, float strength) {
  const float k = scale_ / 0.022f;  // relative to the close lens
  addWave({x, 0.0f, (0.009f * strength + 0.002f) * k, 0.008f * strength * k + 0.009f});
  if (strength > 0.8f) startled_.push_back({x, surface});

  const auto count = static_cast<int>(std::floor(22.0f * strength + 5.0f));
  const float lift = 0.5f + 0.5f * strength;
  for (int j = 0; j < count; ++j) {
    const bool bubble = j % 3 == 0;
    Particle drop;
    drop.radius = (0.00065f + 0.00175f * random_.next()) * k;
    const float offset = (random_.next() - 0.5f) * 0.02f * k;
    const float y = bubble ? surface + (0.012f + 0.049f * random_.next()) * k : surface;
    drop.point = {x + offset, y};
    drop.velocity.x = ((random_.next() - 0.5f) * 0.14f - 0.037f * heading) * k;
    if (bubble) {
      drop.velocity.y = -(0.023f + 0.047f * random_.next());
      drop.life = 0.52f + 0.43f * random_.next();
      drop.type = 1;
    } else {
      drop.velocity.y = -(0.07f + 0.21f * random_.next()) * k * lift;
      drop.life = 1.0f;
      drop.type = 0;
    }
    drops_.push_back(drop);
  }
}

void AquariumSimulation::moveDrops(float dt) {
  const float drag = std::exp(-2.2f * dt);
  for (Particle& drop : drops_) {
    drop.age += dt;
    if (drop.type != 0) {
      drop.velocity.x *= drag;
    } else {
      drop.velocity.y += 0.66f * dt;
    }
    drop.point += drop.velocity * dt;
  }
  std::erase_if(drops_, [](const Particle& drop) {
    if (drop.age >= drop.life) return true;
    if (drop.type != 0) return drop.point.y < surface;       // bubble reached the surface
    return drop.point.y > 0.136f && drop.velocity.y > 0.0f;  // spray fell back in
  });
}

std::span<const ParticleInstance> AquariumSimulation::particles(float aspect) {
  particleRecords_.clear();
  for (const Particle& drop : drops_) {
    const float opacity = 1.0f - drop.age / drop.life;
    if (drop.type == 0) {
      particleRecords_.push_back(
          {{drop.point.x, drop.point.y, drop.radius, drop.radius * aspect * 1.26f},
           {opacity, 0.0f, 0.0f, 0.0f}});
    } else {
      particleRecords_.push_back({{drop.point.x, drop.point.y, drop.radius, drop.radius * aspect},
                                  {opacity, 1.0f, 0.0f, 0.0f}});
    }
  }

  // Two columns of ambient bubbles, each rising from 0.81 to just under the surface per cycle.
  const float t = time();
  for (std::size_t i = 0; i < ambientBubbles; ++i) {
    const auto n = static_cast<float>(i);
    const float cycle = 0.371f * n + (0.065f + 0.013f * std::sin(4.0f * n)) * t;
    const float f = cycle - std::floor(cycle);
    const float size = 0.0007f + 0.00085f * (0.5f + 0.5f * std::sin(5.0f * n));
    const float column = i % 3 == 0 ? 0.845f : 0.118f;
    const float x =
        column + 0.026f * std::sin(6.7f * n) + 0.004f * std::sin(9.0f * f + 0.56f * t + n);
    particleRecords_.push_back({{x, 0.81f - 0.671f * f, size, aspect * size},
                                {0.46f * std::sin(pi * f), 1.0f, 0.0f, 0.0f}});
  }

  for (const Pellet& pellet : pellets_) {
    const float c = 0.0026f + 0.0009f * std::cos(pellet.seed);
    const float height = (0.71f + 0.24f * std::sin(2.8f * pellet.age + pellet.seed)) * aspect * c;
    particleRecords_.push_back({{pellet.point.x, pellet.point.y, c, height},
                                {std::min(38.0f - pellet.age, 1.0f), 2.0f, pellet.seed, 0.0f}});
  }
  return particleRecords_;
}

}  // namespace ximo
