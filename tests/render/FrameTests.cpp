// The composition of frames, checked on the recording backend: whole frames compared as text with
// the expected files in frames/, the uniforms' lanes, particle batching, skipped frames.
// Set XIMO_REGENERATE_FRAMES=1 to rewrite the expected files on purpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "RenderTestKit.h"
#include "render/FishDetail.h"
#include "render/FishShell.h"
#include "render/GpuRecords.h"

namespace ximo::testing {
namespace {

std::string expectedFile(const std::string& name) {
  return std::string(XIMO_FRAME_DIR) + "/" + name + ".txt";
}

// Compares the log with frames/<name>.txt, or writes that file when regenerating.
void expectFrame(const std::vector<std::string>& lines, const std::string& name) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  if (std::getenv("XIMO_REGENERATE_FRAMES") != nullptr) {
    std::ofstream(expectedFile(name)) << text;
    return;
  }
  std::ifstream file(expectedFile(name));
  ASSERT_TRUE(file) << "missing " << expectedFile(name);
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(text, expected.str()) << "frame " << name;
}

// The scene uniforms of the frame's pass (a bake pass before it has its own).
SceneUniforms uniformsOf(const gpu::recording::Log& log) {
  bool framePass = false;
  for (const auto& entry : log.entries()) {
    if (entry.line.rfind("renderPass", 0) == 0) {
      framePass = entry.line.find("color=drawable") != std::string::npos;
    }
    if (framePass && entry.line == "setVertexBytes slot=0 bytes=64") {
      SceneUniforms uniforms;
      std::memcpy(&uniforms, entry.bytes.data(), sizeof uniforms);
      return uniforms;
    }
  }
  ADD_FAILURE() << "no uniforms in the frame";
  return {};
}

int countLines(const std::vector<std::string>& lines, const std::string& prefix) {
  int count = 0;
  for (const std::string& line : lines) count += line.rfind(prefix, 0) == 0;
  return count;
}

TEST(Frame, DefaultTankWithTheSwimmerOff) {
  RendererKit kit;
  kit.view.draw(kit.renderer());
  expectFrame(kit.device->log().lines(), "default-tank");

  // The pose is in the uniforms even though no swimmer is drawn.
  const SceneUniforms uniforms = uniformsOf(kit.device->log());
  const SwimmerPose pose = kit.renderer().simulation().pose(2);
  EXPECT_EQ(uniforms.stroke.z, 0);
  EXPECT_EQ(uniforms.stroke.w, static_cast<float>(ResourceFixture::vertexCount));
  EXPECT_EQ(uniforms.swimmer.x, pose.x);
  EXPECT_EQ(uniforms.swimmer.z, pose.scale);
  EXPECT_EQ(uniforms.stroke.x, pose.sine);
  EXPECT_EQ(uniforms.animation.x, static_cast<float>(ResourceFixture::frames));
  EXPECT_EQ(uniforms.animation.y, 0);  // no waves, and no wave draw in the file
  EXPECT_EQ(uniforms.animation.z, 0);
  EXPECT_EQ(uniforms.env.z, 2);
  EXPECT_EQ(uniforms.env.w, 200);
}

TEST(Frame, SwimmerWavesAndFoodOnTheReef) {
  RendererKit kit;
  kit.store.update([](Configuration& c) {
    c.swimmer = true;
    c.counts = {{"clownfish", 3}, {"cory", 1}};
  });
  kit.renderer().simulation().feed(0.5f);
  for (int frame = 0; frame < 40; ++frame) kit.view.draw(kit.renderer(), 1.0 / 60);
  kit.device->log().clear();
  kit.view.draw(kit.renderer(), 1.0 / 60);
  expectFrame(kit.device->log().lines(), "swimmer-reef");
  const SceneUniforms uniforms = uniformsOf(kit.device->log());
  EXPECT_EQ(uniforms.stroke.z, 1);
  EXPECT_EQ(uniforms.animation.z, 2);
  EXPECT_EQ(uniforms.animation.y, static_cast<float>(kit.renderer().simulation().waves.size()));
  EXPECT_GT(uniforms.animation.y, 0);
}

TEST(Frame, EmptySpeciesIssueNothingAndKeepTheirState) {
  RendererKit kit;
  kit.view.draw(kit.renderer());
  kit.store.update([](Configuration& c) { c.counts = {{"tetra", 0}, {"angel", 2}}; });
  kit.device->log().clear();
  kit.view.draw(kit.renderer());
  const auto lines = kit.device->log().lines();
  EXPECT_EQ(countLines(lines, "setPipeline fin"), 1);
  // The angel's shell, for its solid parts (the fixture's opaque picture has no rims).
  EXPECT_EQ(countLines(lines, "setVertexBuffer slot=2 buffer=angel shell vertices"), 1);
  EXPECT_GE(countLines(lines, "drawIndexed"), 1);
  EXPECT_EQ(countLines(lines, "setFragmentTexture slot=0 texture=tetra.png"), 0);
  EXPECT_TRUE(kit.renderer().simulation().stock().at(Species::tetra).empty());
}

// Every fish of the frame is drawn exactly once in each pass that has cells of its picture to draw,
// with the index range of the side it shows and the detail its size on screen needs; neighbours
// needing the same part share a draw.
TEST(Frame, EachFishIsDrawnOnceInEachPassWithThePartItNeeds) {
  RendererKit kit;
  kit.store.update([](Configuration& c) {
    c.counts = {{"tetra", 24}, {"angel", 24}, {"bannerfish", 9}};
  });
  FakeView large(*kit.device, 1400, 700);
  large.draw(kit.renderer());
  for (int frame = 0; frame < 30; ++frame) kit.view.draw(kit.renderer(), 1.0 / 30);
  kit.device->log().clear();
  large.draw(kit.renderer());

  std::vector<FishInstance> pending;
  std::set<int> levels;
  int drawn = 0, draws = 0;
  bool inFish = false;
  ShellErrors errors;  // of the species being drawn
  std::string species;
  // The fixture's fish pictures are 8 × 4 and opaque all over: every cell is solid, none a rim.
  const ShellParts parts =
      shellDetail(sheetCoverage(8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 200))).parts;
  const std::string shellPrefix = "setVertexBuffer slot=2 buffer=";
  for (const auto& entry : kit.device->log().entries()) {
    if (entry.line.rfind("setPipeline ", 0) == 0) inFish = entry.line == "setPipeline fin";
    if (inFish && entry.line.rfind(shellPrefix, 0) == 0) {
      species = entry.line.substr(shellPrefix.size(),
                                  entry.line.find(' ', shellPrefix.size()) - shellPrefix.size());
      const FishShellMesh mesh = fishShellMesh(*fromRawValue<Species>(species));
      errors = shellErrors(std::span(mesh.vertices).first(435));
    }
    if (inFish && entry.line.rfind("setVertexBytes slot=1 ", 0) == 0) {
      pending.resize(entry.bytes.size() / sizeof(FishInstance));
      std::memcpy(pending.data(), entry.bytes.data(), entry.bytes.size());
    }
    if (entry.line.rfind("drawIndexed", 0) != 0 ||
        entry.line.find(" shell indices ") == std::string::npos) {
      continue;
    }
    ASSERT_FALSE(pending.empty());
    const ShellPart first = shellPart(pending.front(), 2.0f, 1400.0f, errors);
    for (const FishInstance& fish : pending) {
      const ShellPart part = shellPart(fish, 2.0f, 1400.0f, errors);
      EXPECT_EQ(part, first);
      levels.insert(part.level);
    }
    // The solid parts of a fish another may lie under, or the whole picture of one none can; a
    // fish turned towards the viewer draws its other side too, right after.
    const auto expected = [&](ShellPass pass, int side) {
      const ShellRange range = parts.range({side, first.level}, pass);
      return "drawIndexed count=" + std::to_string(range.count) + " type=u16 buffer=" + species +
             " shell indices offset=" + std::to_string(range.offset) +
             " instances=" + std::to_string(pending.size());
    };
    const auto drawsSide = [&](int side) {
      return entry.line == expected(ShellPass::solid, side) ||
             entry.line == expected(ShellPass::whole, side);
    };
    const bool otherSide = first.bothSides && drawsSide(1 - first.side);
    EXPECT_TRUE(drawsSide(first.side) || otherSide) << entry.line;
    if (otherSide) continue;
    drawn += static_cast<int>(pending.size());
    ++draws;
  }
  EXPECT_EQ(drawn, 57);          // the rims' pass has no cell to draw
  EXPECT_LT(draws, drawn);       // neighbours share draws
  EXPECT_GE(levels.size(), 2u);  // the sizes on screen ask for more than one detail level
}

TEST(Frame, ParticlesGoInBatchesOfAtMost96) {
  RendererKit kit;
  kit.store.update([](Configuration& c) { c.counts = {}; });
  AquariumSimulation& simulation = kit.renderer().simulation();
  // 18 ambient bubbles plus 64 pellets, plus the bubbles and spray of the swimmer's splashes.
  for (int feed = 0; feed < 7; ++feed) {
    simulation.feed(0.5f);
    simulation.tick(1, kit.store.config(), 2);
  }
  kit.store.update([](Configuration& c) { c.swimmer = true; });
  for (int frame = 0; frame < 200; ++frame) {
    kit.view.draw(kit.renderer(), 1.0 / 60);
    if (simulation.particles(2).size() > 96) break;
  }
  kit.device->log().clear();
  kit.view.draw(kit.renderer(), 0);  // dt 0: the particles of the last frame, unchanged
  const std::size_t count = simulation.particles(2).size();
  ASSERT_GT(count, 96u) << "the scene should need more than one batch";

  std::vector<std::string> batches;
  const auto lines = kit.device->log().lines();
  bool inDrops = false;
  for (const std::string& line : lines) {
    if (line == "setPipeline particle") inDrops = true;
    if (inDrops && line.rfind("setVertexBytes slot=1", 0) == 0) batches.push_back(line);
  }
  std::size_t expectedBatches = (count + 95) / 96;
  ASSERT_EQ(batches.size(), expectedBatches);
  for (std::size_t i = 0; i < expectedBatches; ++i) {
    const std::size_t records = std::min<std::size_t>(96, count - i * 96);
    EXPECT_EQ(batches[i], "setVertexBytes slot=1 bytes=" + std::to_string(records * 32));
  }
  EXPECT_EQ(countLines(lines, "drawPrimitives type=triangle start=0 count=6 instances=96"),
            static_cast<int>(count / 96));
}

TEST(Frame, NoEncoderLeavesTheSimulationUntouched) {
  RendererKit kit;
  kit.view.draw(kit.renderer());
  kit.view.draw(kit.renderer(), 1.0 / 60);
  AquariumSimulation& simulation = kit.renderer().simulation();
  const double elapsed = simulation.elapsed();
  const std::uint64_t random = simulation.randomState();
  const auto fishBefore = simulation.stock().at(Species::tetra).front().heading;
  kit.device->failNext(gpu::recording::Failure::renderCommandEncoder);
  kit.view.draw(kit.renderer(), 1.0 / 60);
  EXPECT_EQ(simulation.elapsed(), elapsed);
  EXPECT_EQ(simulation.randomState(), random);
  EXPECT_EQ(simulation.stock().at(Species::tetra).front().heading, fishBefore);
}

}  // namespace
}  // namespace ximo::testing
