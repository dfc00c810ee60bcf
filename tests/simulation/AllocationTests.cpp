// Steady-state frames allocate nothing: this executable replaces the global operator new to count
// heap allocations over 1 000 frames of a full, busy tank.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TestTank.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

namespace ximo {
namespace {

// One displayed frame as the renderer composes it.
void frame(AquariumSimulation& sim, const Configuration& config, int index) {
  if (index % 5 == 0) sim.feed(0.1f + 0.2f * static_cast<float>(index % 5));
  sim.tick(1.0f / 60.0f, config, 2.0f);
  sim.pose(2.0f);
  sim.surfaceField();
  for (Species kind : allSpecies) sim.instances(kind, 2.0f, 2.0f, 1.0f / 60.0f);
  sim.particles(2.0f);
}

TEST(Allocation, SteadyStateFramesAllocateNothing) {
  Configuration config = testing::fullTank();
  config.swimmer = true;
  AquariumSimulation sim(testing::dippingHands(), config);
  for (int i = 0; i < 600; ++i) frame(sim, config, i);  // warm up: stock, first splashes, food

  allocations = 0;
  counting = true;
  for (int i = 600; i < 1600; ++i) frame(sim, config, i);
  counting = false;

  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(sim.eaten, 100);  // feeding, eating and splashing all ran in the window
  EXPECT_GT(sim.drops().size(), 0u);
}

TEST(Allocation, TheCounterSeesAllocations) {
  allocations = 0;
  counting = true;
  auto* block = new std::vector<int>(100);
  counting = false;
  delete block;
  EXPECT_EQ(allocations.load(), 2);
}

}  // namespace
}  // namespace ximo
