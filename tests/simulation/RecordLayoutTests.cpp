// The byte layouts of the records handed to the GPU, and of the value records they come from.
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "simulation/AquariumSimulation.h"

namespace ximo {
namespace {

static_assert(sizeof(Float4) == 16 && alignof(Float4) == 16);
static_assert(offsetof(Float4, x) == 0 && offsetof(Float4, y) == 4 && offsetof(Float4, z) == 8 &&
              offsetof(Float4, w) == 12);
static_assert(sizeof(Wave) == 16);
static_assert(sizeof(FishInstance) == 48 && offsetof(FishInstance, body) == 0 &&
              offsetof(FishInstance, motion) == 16 && offsetof(FishInstance, light) == 32);
static_assert(sizeof(ParticleInstance) == 32 && offsetof(ParticleInstance, geometry) == 0 &&
              offsetof(ParticleInstance, style) == 16);
static_assert(sizeof(Float2) == 8);
static_assert(std::is_trivially_copyable_v<FishInstance> &&
              std::is_trivially_copyable_v<ParticleInstance> && std::is_trivially_copyable_v<Wave>);

TEST(RecordLayout, ArraysAreContiguousRecords) {
  // A span of records is exactly the bytes the renderer copies: 24 fish fill 1,152 bytes.
  EXPECT_EQ(24 * sizeof(FishInstance), 1152u);
  EXPECT_EQ(20 * sizeof(Wave), 320u);
  EXPECT_EQ(96 * sizeof(ParticleInstance), 3072u);
  EXPECT_EQ(AquariumSimulation::surfaceSamples * sizeof(float), 1536u);
}

}  // namespace
}  // namespace ximo
