// Fish shell meshes: the grid's numbers for known vertices and triangles, the body bulge of every
// species, and the upload with its failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gpu/recording/RecordingDevice.h"
#include "render/FishShell.h"
#include "render/GpuRecords.h"
#include "render/TankError.h"

namespace ximo {
namespace {

// Checks the two-sided fish mesh at three levels: exact numbers at chosen grid points, bounds on
// the bulge over every species, and the bytes that reach the device's buffers. The tests rebuild
// the mesh for a species and address it through one numbering, row by row within a side, with the
// second side following the first. Side 1, row 7, column 17 is therefore 435 + 203 + 17 = 655. The
// upload tests then build a shell on a recording device, once normally and once for each buffer
// that can fail.
int vertexNumber(int side, int row, int column) {
  return 435 * side + 29 * row + column;
}

// Each side has 15 rows of 29 vertices, 435 in all, so two sides make 870. Its 14 × 28 cells take
// two triangles each: 392 × 6 indices per side, 4704 for both.
TEST(FishShell, HasTheGridsCountsAndKnownVertices) {
  const FishShellMesh mesh = fishShellMesh(Species::tetra);
  ASSERT_EQ(mesh.vertices.size(), 870u);
  ASSERT_EQ(mesh.indices.size(), 4704u);

  const Float4 middle = mesh.vertices[vertexNumber(0, 7, 17)];
  EXPECT_FLOAT_EQ(middle.x, 17.0f / 28.0f);
  EXPECT_FLOAT_EQ(middle.y, 0.5f);
  EXPECT_NEAR(middle.z, 0.09647f, 0.000005f);
  EXPECT_NEAR(middle.w, 0.1776f, 0.00005f);
  // The same grid point on the other side must be an exact mirror, so z is compared without
  // tolerance.
  const Float4 behind = mesh.vertices[vertexNumber(1, 7, 17)];
  EXPECT_EQ(behind.z, -middle.z);
  EXPECT_EQ(behind.w, middle.w);

  const Float4 first = mesh.vertices.front(), last = mesh.vertices.back();
  EXPECT_EQ(first.x, 0.0f);
  EXPECT_EQ(first.y, 0.0f);
  EXPECT_EQ(first.z, 0.00035f);
  EXPECT_EQ(first.w, 1.0f);
  EXPECT_EQ(last.x, 1.0f);
  EXPECT_EQ(last.y, 1.0f);
  EXPECT_EQ(last.z, -0.00035f);
  EXPECT_EQ(last.w, 0.0f);
}

TEST(FishShell, BothSidesHaveTheSameWindingAndEndAtVertex869) {
  const FishShellMesh mesh = fishShellMesh(Species::guppy);
  const auto& i = mesh.indices;
  const std::vector<std::uint16_t> firstTwo(i.begin(), i.begin() + 6);
  EXPECT_EQ(firstTwo, (std::vector<std::uint16_t>{0, 1, 29, 29, 1, 30}));
  // The first side fills 14 × 28 × 6 = 2352 indices, so the second starts there, with every index
  // of the first cell raised by 435 and the order unchanged.
  const std::vector<std::uint16_t> secondSide(i.begin() + 2352, i.begin() + 2358);
  EXPECT_EQ(secondSide, (std::vector<std::uint16_t>{435, 436, 464, 464, 436, 465}));
  const std::vector<std::uint16_t> lastTwo(i.end() - 6, i.end());
  // The last cell starts at row 13, column 27 of side 1: 435 + 377 + 27 = 839.
  EXPECT_EQ(lastTwo, (std::vector<std::uint16_t>{839, 840, 868, 868, 840, 869}));
  EXPECT_EQ(*std::max_element(i.begin(), i.end()), 869);
}

TEST(FishShell, EverySpeciesBulgesAtMostItsThicknessInsideTheSheet) {
  for (Species species : allSpecies) {
    const FishShellMesh mesh = fishShellMesh(species);
    const float k = species == Species::angel ? 0.076f : 0.097f;
    float thickest = 0;
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
      const Float4& vertex = mesh.vertices[v];
      // Side 1 bulges towards negative z; multiplying by this sign lets one pair of bounds serve
      // both sides.
      const float side = v < 435 ? 1.0f : -1.0f;
      EXPECT_GE(side * vertex.z, 0.00035f) << rawValue(species) << " vertex " << v;
      // The bulge sits on top of the 0.00035 offset, and 1e-6 leaves room for float rounding.
      EXPECT_LE(side * vertex.z, k + 0.00035f + 1e-6f) << rawValue(species) << " vertex " << v;
      thickest = std::max(thickest, side * vertex.z);
    }
    // The ellipse centre is near a grid point: the bulge reaches most of k.
    EXPECT_GT(thickest, 0.9f * k) << rawValue(species);
    // The border of the square lies outside every ellipse.
    EXPECT_EQ(mesh.vertices[vertexNumber(0, 0, 14)].z, 0.00035f) << rawValue(species);
  }
  // Angel fish are thinner: k = 0.076 at row 6, column 17.
  EXPECT_NEAR(fishShellMesh(Species::angel).vertices[vertexNumber(0, 6, 17)].z, 0.07633f, 0.00001f);
}

TEST(FishShell, UploadsBothArraysAsLabelledBuffers) {
  gpu::recording::RecordingDevice device;
  const FishShell shell(device, Species::blueTang, fullCoverage());
  const auto* vertices = dynamic_cast<const gpu::recording::RecordingBuffer*>(shell.vertices.get());
  const auto* indices = dynamic_cast<const gpu::recording::RecordingBuffer*>(shell.indices.get());
  ASSERT_TRUE(vertices && indices);
  EXPECT_EQ(vertices->label(), "blueTang shell vertices");
  EXPECT_EQ(indices->label(), "blueTang shell indices");
  ASSERT_EQ(vertices->length(), 13920u);
  const FishShellMesh mesh = fishShellMesh(Species::blueTang);
  EXPECT_EQ(std::memcmp(vertices->contents().data(), mesh.vertices.data(), 13920), 0);
  // The index buffer holds the list built by shellDetail from the coverage, not the plain grid's
  // mesh.indices; its length is two bytes per index.
  const std::vector<std::uint16_t> detail = shellDetail(fullCoverage()).indices;
  ASSERT_EQ(indices->length(), detail.size() * 2);
  EXPECT_EQ(std::memcmp(indices->contents().data(), detail.data(), detail.size() * 2), 0);
}

TEST(FishShell, ABufferThatCannotBeMadeThrowsTheMeshMessage) {
  for (int skip : {0, 1}) {  // the vertex buffer, then the index buffer
    gpu::recording::RecordingDevice device;
    // Skipping 0 buffers fails the first one made, skipping 1 lets that succeed and fails the
    // second.
    device.failNext(gpu::recording::Failure::buffer, skip);
    try {
      FishShell shell(device, Species::cory, fullCoverage());
      ADD_FAILURE() << "no error with buffer " << skip << " failing";
    } catch (const TankError& error) {
      EXPECT_EQ(error.message(), "无法创建鱼体网格。");
    }
  }
}

}  // namespace
}  // namespace ximo
