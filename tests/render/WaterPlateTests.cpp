// The split plate on the recording backend: the row that splits it, the bake drawn only when the
// drawable size or the backdrop changes, and the one-draw plate for a frame without a bake.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "RenderTestKit.h"
#include "render/GpuRecords.h"
#include "render/WaterPlate.h"

namespace ximo::testing {
namespace {

using Field = std::array<float, surfaceFieldCount>;

Field fieldOf(float (*height)(int)) {
  Field field{};
  for (int k = 0; k < int(field.size()); ++k) field[k] = height(k);
  return field;
}

// Every row from the split down lies under the surface line, out of the meniscus's reach, at
// every sample (the line is linear between samples); the air strip ends within two pixels of
// that reach.
TEST(WaterTopRow, RowsFromItAreClearOfTheMeniscusAndTheAirStripIsNoTaller) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Field field;
  };
  const Case cases[] = {
      {"calm", fieldOf([](int) { return 0.0f; })},
      {"crest everywhere", fieldOf([](int) { return 0.03f; })},
      {"one trough", fieldOf([](int k) { return k == 300 ? -0.041f : 0.01f; })},
      {"waves", fieldOf([](int k) { return 0.02f * std::sin(k * 0.2f); })},
      {"not finite here and there",
       fieldOf([](int k) { return k % 7 == 0 ? std::numeric_limits<float>::infinity() : -0.01f; })},
  };
  for (const Case& c : cases) {
    for (const int height : {31, 100, 700, 1081}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(height));
      const int row = waterTopRow(c.field, height);
      double deepest = -1;
      for (const float h : c.field)
        if (std::isfinite(h)) deepest = std::max(deepest, (0.133 - h) * height);
      const double firstCentre = row + 0.5;  // pixels from the top
      EXPECT_GT(firstCentre - deepest, meniscusReach);
      EXPECT_LT(firstCentre - deepest, meniscusReach + 2.0);
    }
  }
  // Lines out of the view leave all of it to one side; a field with nothing usable is calm.
  EXPECT_EQ(waterTopRow(fieldOf([](int) { return 1.0f; }), 700), 0);
  EXPECT_EQ(waterTopRow(fieldOf([](int) { return -2.0f; }), 700), 700);
  Field unusable{};
  unusable.fill(nan);
  EXPECT_EQ(waterTopRow(unusable, 700), waterTopRow(Field{}, 700));
}

struct Plate {
  int bakes = 0;
  std::vector<std::array<float, 4>> strips;  // top and bottom edge of each plate draw
  std::vector<std::string> pipelines;        // of each plate draw
};

// The bake passes of the logged frames, and the strips of the frame pass's plate draws.
Plate plateOf(const gpu::recording::Log& log) {
  Plate plate;
  bool framePass = false, inPlate = false;
  std::string pipeline;
  std::array<float, 4> strip{};
  for (const auto& entry : log.entries()) {
    const std::string& line = entry.line;
    if (line.rfind("renderPass color=plate bake", 0) == 0) ++plate.bakes;
    if (line.rfind("renderPass", 0) == 0) framePass = line.find("color=drawable") != line.npos;
    if (line.rfind("setPipeline ", 0) == 0) {
      pipeline = line.substr(12);
      inPlate = framePass && (pipeline == "plate" || pipeline == "water");
    }
    if (inPlate && line == "setVertexBytes slot=1 bytes=16") {
      std::memcpy(strip.data(), entry.bytes.data(), sizeof strip);
    }
    if (inPlate && line.rfind("drawPrimitives", 0) == 0) {
      plate.strips.push_back(strip);
      plate.pipelines.push_back(pipeline);
    }
  }
  return plate;
}

TEST(WaterPlate, IsBakedOnlyWhenTheSizeOrTheBackdropChanges) {
  RendererKit kit;
  const auto bakesOver = [&](auto draw) {
    kit.device->log().clear();
    draw();
    return plateOf(kit.device->log()).bakes;
  };
  EXPECT_EQ(bakesOver([&] {
              for (int frame = 0; frame < 3; ++frame) kit.view.draw(kit.renderer(), 1.0 / 60);
            }),
            1);
  EXPECT_EQ(bakesOver([&] {
              kit.store.update([](Configuration& c) { c.habitat = Habitat::stream; });
              kit.view.draw(kit.renderer(), 1.0 / 60);
              kit.view.draw(kit.renderer(), 1.0 / 60);
            }),
            1);
  FakeView wide(*kit.device, 300, 100);
  EXPECT_EQ(bakesOver([&] {
              wide.draw(kit.renderer());
              wide.draw(kit.renderer());
              kit.view.draw(kit.renderer());
            }),
            2);
  // The swimmer, its waves and food change nothing in the bake.
  EXPECT_EQ(bakesOver([&] {
              kit.store.update([](Configuration& c) { c.swimmer = true; });
              kit.renderer().simulation().feed(0.5f);
              for (int frame = 0; frame < 30; ++frame) kit.view.draw(kit.renderer(), 1.0 / 30);
            }),
            0);
}

// The air strip and the water rows share one edge on a boundary between pixel rows: the split
// row of this frame's surface field.
TEST(WaterPlate, StripsMeetAtTheSplitRow) {
  RendererKit kit;
  kit.store.update([](Configuration& c) { c.swimmer = true; });
  for (int frame = 0; frame < 40; ++frame) kit.view.draw(kit.renderer(), 1.0 / 60);
  kit.device->log().clear();
  kit.view.draw(kit.renderer(), 1.0 / 60);
  const Plate plate = plateOf(kit.device->log());
  ASSERT_EQ(plate.pipelines, (std::vector<std::string>{"plate", "water"}));
  const int row = waterTopRow(kit.renderer().simulation().surfaceField(), 100);
  EXPECT_EQ(plate.strips[0][0], 0.0f);
  EXPECT_EQ(plate.strips[0][1], row / 100.0f);
  EXPECT_EQ(plate.strips[1][0], plate.strips[0][1]);
  EXPECT_EQ(plate.strips[1][1], 1.0f);
}

// A frame whose bake cannot be made (no texture, or no pass for it) draws the whole view with
// the one-draw plate; the next frame bakes and splits.
TEST(WaterPlate, WithoutABakeTheWholeViewIsOneDrawUntilTheNextFrameBakes) {
  for (const auto failure :
       {gpu::recording::Failure::texture, gpu::recording::Failure::renderCommandEncoder}) {
    RendererKit kit;
    kit.renderer();
    kit.device->failNext(failure);
    kit.view.draw(kit.renderer());
    const Plate missing = plateOf(kit.device->log());
    EXPECT_EQ(missing.bakes, 0);
    ASSERT_EQ(missing.pipelines, std::vector<std::string>{"plate"});
    EXPECT_EQ(missing.strips[0], (std::array<float, 4>{0, 1, 0, 0}));

    kit.device->log().clear();
    kit.view.draw(kit.renderer(), 1.0 / 60);
    const Plate next = plateOf(kit.device->log());
    EXPECT_EQ(next.bakes, 1);
    EXPECT_EQ(next.pipelines, (std::vector<std::string>{"plate", "water"}));
  }
}

}  // namespace
}  // namespace ximo::testing
