// Cost of one displayed frame at full load — 240 fish, 64 pellets, the swimmer, 20 waves — at
// aspect 2 and 1/60 s, and of its pieces (tick, fish update with and without food, surface
// field, particle records), each timed inside whole frames of the same tank.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "simulation/AquariumSimulation.h"

namespace ximo {
namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr float aspect = 2.0f;

// 32 frames of four limbs circling through the surface, a quarter cycle apart.
HandTable strokeTable() {
  HandTable hands;
  for (int frame = 0; frame < 32; ++frame) {
    std::vector<std::array<float, 3>> limbs;
    for (int limb = 0; limb < 4; ++limb) {
      const float angle =
          6.2831855f * (static_cast<float>(frame) / 32.0f + 0.25f * static_cast<float>(limb));
      limbs.push_back(
          {3.0f * std::cos(angle), 2.0f * std::sin(angle), limb % 2 == 0 ? 0.6f : -0.6f});
    }
    hands.push_back(std::move(limbs));
  }
  return hands;
}

Configuration fullLoad() {
  Configuration config;
  for (Species species : allSpecies) config.counts[std::string(rawValue(species))] = 24;
  config.swimmer = true;
  config.lighting = Lighting::day;
  return config;
}

enum class Piece { whole, tick, fish, surface, particles };

// A tank at full load, its food (unless unfed) and waves topped up every frame.
class FullTank {
 public:
  // A minute of frames first by default: fish have chased, eaten and fled, and some of their
  // offsets have decayed into the range of subnormal floats, as in a tank that has run a while.
  explicit FullTank(int warmUpFrames = 60 * 60, bool fed = true) : fed_(fed) {
    for (int i = 0; i < warmUpFrames; ++i) frame(Piece::whole);
  }

  // Runs one frame as the renderer composes it; returns the seconds spent in `timed`.
  double frame(Piece timed) {
    topUp();
    double seconds = 0;
    auto step = [&](Piece piece, auto&& work) {
      if (piece != timed) return work();
      const auto start = std::chrono::steady_clock::now();
      work();
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    step(Piece::tick, [&] { sim_.tick(dt, config_, aspect); });
    sim_.pose(aspect);
    step(Piece::surface, [&] { benchmark::DoNotOptimize(sim_.surfaceField().data()); });
    step(Piece::fish, [&] {
      for (Species kind : allSpecies) {
        benchmark::DoNotOptimize(sim_.instances(kind, aspect, 2.0f, dt).data());
      }
    });
    step(Piece::particles, [&] { benchmark::DoNotOptimize(sim_.particles(aspect).data()); });
    ++frames_;
    return seconds;
  }

  const AquariumSimulation& sim() const { return sim_; }

 private:
  void topUp() {
    if (fed_ && sim_.foodCount() < 64) sim_.feed(0.2f + 0.15f * static_cast<float>(frames_ % 5));
    while (sim_.waves.size() < 20) {
      const float n = static_cast<float>(sim_.waves.size());
      sim_.waves.push_back({0.05f + 0.045f * n, 0.1f * n, 0.004f, 0.012f});
    }
  }

  Configuration config_ = fullLoad();
  AquariumSimulation sim_{strokeTable(), config_};
  bool fed_;
  int frames_ = 0;
};

void frame(benchmark::State& state) {
  FullTank tank;
  for (auto _ : state) tank.frame(Piece::whole);
  state.counters["pellets"] = static_cast<double>(tank.sim().foodCount());
  state.counters["drops"] = static_cast<double>(tank.sim().drops().size());
}

// The same in a tank only five seconds old, before any offset has decayed that far.
void freshFrame(benchmark::State& state) {
  FullTank tank(5 * 60);
  for (auto _ : state) tank.frame(Piece::whole);
}

void piece(benchmark::State& state, Piece timed, bool fed) {
  FullTank tank(60 * 60, fed);
  for (auto _ : state) state.SetIterationTime(tank.frame(timed));
}

void tick(benchmark::State& state) {
  piece(state, Piece::tick, true);
}
void fishUpdate(benchmark::State& state) {
  piece(state, Piece::fish, true);
}
// Without food the fish never search or chase: the difference is the food search's share.
void fishUpdateUnfed(benchmark::State& state) {
  piece(state, Piece::fish, false);
}
void surfaceField(benchmark::State& state) {
  piece(state, Piece::surface, true);
}
void particles(benchmark::State& state) {
  piece(state, Piece::particles, true);
}

// 2 000 frames (33 s of tank time) per run, nine runs: the median of the nine is the figure.
#define XIMO_FRAME_BENCHMARK(name)                                                     \
  BENCHMARK(name)->Iterations(2000)->Repetitions(9)->ReportAggregatesOnly(true)->Unit( \
      benchmark::kMicrosecond)

XIMO_FRAME_BENCHMARK(frame);
XIMO_FRAME_BENCHMARK(freshFrame);
XIMO_FRAME_BENCHMARK(tick)->UseManualTime();
XIMO_FRAME_BENCHMARK(fishUpdate)->UseManualTime();
XIMO_FRAME_BENCHMARK(fishUpdateUnfed)->UseManualTime();
XIMO_FRAME_BENCHMARK(surfaceField)->UseManualTime();
XIMO_FRAME_BENCHMARK(particles)->UseManualTime();

}  // namespace
}  // namespace ximo

BENCHMARK_MAIN();
