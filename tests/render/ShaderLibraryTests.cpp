// The shader library Water.glsl on the headless GL device: every pipeline links, and the plate,
// fish and swimmer functions put their pixels where the tank's coordinates say.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TemporaryFolder.h"
#include "gpu/Gpu.h"
#include "gpu/gl/GlBackend.h"
#include "render/FishDetail.h"
#include "render/FishDraws.h"
#include "render/FishShell.h"
#include "render/GpuRecords.h"
#include "render/PngWriter.h"
#include "render/TankPipelines.h"
#include "render/WaterPlate.h"

namespace ximo {
namespace {

const std::filesystem::path waterLibrary = std::filesystem::path(XIMO_RESOURCE_DIR) / "Water.glsl";

// BGRA pixels, rows top to bottom.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;

  std::array<int, 3> rgb(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {bytes[at + 2], bytes[at + 1], bytes[at]};
  }
  double rowLight(int y) const {
    double sum = 0;
    for (int x = 0; x < width; ++x) {
      const auto [r, g, b] = rgb(x, y);
      sum += 0.3 * r + 0.55 * g + 0.15 * b;
    }
    return sum / width;
  }
  int brightestRow(int from, int to) const {
    int best = from;
    for (int y = from; y <= to; ++y)
      if (rowLight(y) > rowLight(best)) best = y;
    return best;
  }
};

class ShaderLibraryTest : public ::testing::Test {
 protected:
  static constexpr int width = 400;
  static constexpr int height = 200;

  void SetUp() override {
    device_ = gpu::gl::systemDefaultDevice();
    if (!device_) GTEST_SKIP() << "no headless OpenGL 4.3 device";
    queue_ = device_->makeCommandQueue();
    library_ = device_->makeLibrary(waterLibrary);
    depth_ = device_->makeDepthStencilState(
        {.compare = gpu::CompareFunction::less, .depthWriteEnabled = true, .label = "depth"});
    uniforms_.env = {10.0f, 0.0f, 2.0f, float(width)};
    uniforms_.animation = {1.0f, 0.0f, 0.0f, 0.0f};
  }

  std::shared_ptr<gpu::RenderPipelineState> pipeline(const TankPipeline& which) {
    return device_->makeRenderPipelineState(pipelineDescriptor(which, *library_));
  }

  // An image file the texture loader reads, from BGRA rows.
  std::shared_ptr<gpu::Texture> texture(const std::string& name, int w, int h,
                                        const std::vector<std::uint8_t>& bgra) {
    const testing::TemporaryFolder folder("shader-test");
    writePng(folder / name, bgra, w, h);
    return device_->makeTextureLoader()->newTexture(folder / name, {});
  }

  std::shared_ptr<gpu::Texture> solid(int w, int h, std::array<std::uint8_t, 4> bgra) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), bgra.begin(), bgra.end());
    return texture("solid.png", w, h, bytes);
  }

  // One pass: the uniforms and surface field in their slots, then `encode`; the picture read
  // back once the GPU is done. `before` may add passes ahead of it to the command buffer.
  template <typename Encode, typename Before = void (*)(gpu::CommandBuffer&)>
  Picture render(
      Encode encode, Before before = [](gpu::CommandBuffer&) {}) {
    auto color = device_->makeTexture({.format = gpu::PixelFormat::bgra8Unorm,
                                       .width = width,
                                       .height = height,
                                       .usage = gpu::textureUsageRenderTarget,
                                       .storage = gpu::StorageMode::shared,
                                       .label = "test colour"});
    auto depth = device_->makeTexture({.format = gpu::PixelFormat::depth32Float,
                                       .width = width,
                                       .height = height,
                                       .usage = gpu::textureUsageRenderTarget,
                                       .storage = gpu::StorageMode::private_,
                                       .label = "test depth"});
    gpu::RenderPassDescriptor pass;
    pass.color = {.texture = color, .load = gpu::LoadAction::clear, .clearColor = clear_};
    pass.depth = {.texture = depth, .load = gpu::LoadAction::clear, .clearDepth = 1.0};
    auto commands = queue_->makeCommandBuffer();
    before(*commands);
    auto encoder = commands->makeRenderCommandEncoder(pass);
    encoder->setVertexBytes(&uniforms_, sizeof uniforms_, 0);
    encoder->setFragmentBytes(&uniforms_, sizeof uniforms_, 0);
    encoder->setFragmentBytes(field_.data(), sizeof field_, 1);
    encode(*encoder);
    encoder->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    EXPECT_EQ(commands->status(), gpu::CommandBuffer::Status::completed)
        << commands->error().value_or("");
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    color->getBytes(picture.bytes.data(), width * 4, 0, 0, width, height);
    return picture;
  }

  Picture plate(const std::shared_ptr<gpu::Texture>& backdrop) {
    auto state = pipeline(tankPipeline(TankPipelineName::plate));
    return render([&](gpu::RenderCommandEncoder& encoder) {
      encoder.setRenderPipelineState(state);
      encoder.setFragmentTexture(backdrop, 0);
      const float wholeView[4] = {0, 1, 0, 0};  // the strip's top and bottom edge
      encoder.setVertexBytes(wholeView, sizeof wholeView, 1);
      encoder.drawPrimitives(gpu::PrimitiveType::triangle, 0, 6);
    });
  }

  std::shared_ptr<gpu::Device> device_;
  std::shared_ptr<gpu::CommandQueue> queue_;
  std::shared_ptr<gpu::Library> library_;
  std::shared_ptr<gpu::DepthStencilState> depth_;
  SceneUniforms uniforms_;
  gpu::ClearColor clear_{0, 0, 0, 1};  // what the picture shows where nothing is drawn
  std::array<float, surfaceFieldCount> field_{};
};

TEST_F(ShaderLibraryTest, EveryPipelineCompilesAndLinks) {
  for (const TankPipeline& which : tankPipelines) {
    SCOPED_TRACE(which.label);
    EXPECT_NO_THROW(EXPECT_NE(pipeline(which), nullptr));
  }
}

TEST_F(ShaderLibraryTest, PlateDrawsTheSurfaceLineWhereTheFieldPutsIt) {
  const auto grey = solid(64, 32, {128, 128, 128, 255});
  const int still = int(std::lround(0.133 * height));

  const Picture calm = plate(grey);
  EXPECT_NEAR(calm.brightestRow(5, height / 2), still, 1);
  // The air gap above the water is darker than the water just below it.
  EXPECT_LT(calm.rowLight(still - 8), calm.rowLight(still + 8));

  // A crest of 0.02 view heights everywhere lifts the line by 4 pixels.
  field_.fill(0.02f);
  const Picture raised = plate(grey);
  EXPECT_NEAR(raised.brightestRow(5, height / 2), still - 4, 1);
}

// Above the water the day view shows a room lit from above: a warm wall, brighter towards the
// top than just over the water; at night the room is dim.
TEST_F(ShaderLibraryTest, AirGapShowsALitRoomByDayAndADimOneByNight) {
  // Drawn as if 1400 pixels wide, so the tank's rim and the surface's reflection in the glass
  // take up only the top few rows and the bottom few rows of the gap.
  uniforms_.env.w = 1400;
  const auto grey = solid(64, 32, {128, 128, 128, 255});
  const int high = 10, low = 17;  // the upper and the lower half of the gap
  const Picture day = plate(grey);
  EXPECT_GT(day.rowLight(high), day.rowLight(low) + 15) << "a gradient, not a flat band";
  const auto [r, g, b] = day.rgb(width / 2, high);
  EXPECT_GT(r, b) << "warm light on the wall";
  EXPECT_GT(day.rgb(width / 2, high)[0], day.rgb(8, high)[0]) << "brightest under the lamp";
  uniforms_.env.y = 1.0f;
  const Picture night = plate(grey);
  EXPECT_LT(night.rowLight(high), 0.6 * day.rowLight(high));
}

// The caustic net keeps its cells' size on screen: in a small view its lines widen and lose
// contrast instead of thinning into worms, so the change from pixel to pixel is much smaller.
TEST_F(ShaderLibraryTest, CausticsSoftenInSmallViews) {
  const auto grey = solid(64, 32, {128, 128, 128, 255});
  const auto roughness = [&](float drawableWidth) {
    uniforms_.env.w = drawableWidth;
    const Picture picture = plate(grey);
    double sum = 0;
    int count = 0;
    for (int y = height / 4; y < height / 2; ++y) {
      for (int x = 0; x + 1 < width; ++x) {
        const auto here = picture.rgb(x, y), next = picture.rgb(x + 1, y);
        for (int c = 0; c < 3; ++c) sum += std::abs(next[c] - here[c]);
        count += 3;
      }
    }
    return sum / count;
  };
  const double large = roughness(1400), small = roughness(420);
  EXPECT_GT(large, 0.0) << "the caustics show";
  EXPECT_LT(small, 0.6 * large) << "small " << small << ", large " << large;
}

TEST_F(ShaderLibraryTest, NightIsMoonlitBlueAndNeverBlack) {
  const auto grey = solid(64, 32, {128, 128, 128, 255});
  const Picture day = plate(grey);
  uniforms_.env.y = 1.0f;
  const Picture night = plate(grey);

  const int y = height / 2;
  const auto [r, g, b] = night.rgb(width / 2, y);
  EXPECT_GT(b, r + 10);
  EXPECT_LT(night.rowLight(y), day.rowLight(y));
  EXPECT_GT(night.rowLight(y), 0.25 * day.rowLight(y));
}

// The split plate — the air strip with the one-draw shader, the water rows from the bake plus the
// moving light — gives the one-draw plate's picture within the bake's rounding: calm and rough
// surfaces (the seam, the meniscus and the band on both sides of it), every backdrop, day and
// night, over a detailed backdrop of another shape than the view (cropped by the cover fitting).
TEST_F(ShaderLibraryTest, SplitPlateMatchesTheOneDrawPlate) {
  std::vector<std::uint8_t> bytes;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      const auto noise = std::uint8_t((x * 73 + y * 151 + x * y * 7) % 256);
      bytes.insert(bytes.end(), {noise, std::uint8_t(2 * x), std::uint8_t(6 * y), 255});
    }
  const auto backdrop = texture("detail.png", 120, 40, bytes);
  struct Case {
    const char* name;
    float code, night;
    std::function<float(int)> height;  // of the surface at sample k
  };
  const Case cases[] = {
      {"calm planted day", 0, 0, [](int) { return 0.0f; }},
      {"waves on the stream at dusk", 1, 0.6f,
       [](int k) { return 0.012f * std::sin(k * 0.09f) + 0.006f * std::sin(k * 0.31f); }},
      {"a deep trough on the reef at night", 2, 1,
       [](int k) { return k > 180 && k < 200 ? -0.05f : 0.004f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uniforms_.animation.z = c.code;
    uniforms_.env.y = c.night;
    for (int k = 0; k < int(field_.size()); ++k) field_[k] = c.height(k);
    const Picture one = plate(backdrop);
    WaterPlate split(device_, *library_);
    const Picture two = render(
        [&](gpu::RenderCommandEncoder& encoder) {
          split.draw(encoder, backdrop, field_, width, height);
        },
        [&](gpu::CommandBuffer& commands) {
          split.prepare(commands, backdrop, c.code, width, height);
        });
    int largest = 0, differing = 0;
    for (std::size_t i = 0; i < one.bytes.size(); i += 4) {
      int most = 0;
      for (int channel = 0; channel < 3; ++channel)
        most = std::max(most, std::abs(int(one.bytes[i + channel]) - int(two.bytes[i + channel])));
      largest = std::max(largest, most);
      differing += most > 0;
    }
    EXPECT_LE(largest, 1) << differing << " of " << width * height << " pixels differ";
  }
}

// One opaque fish image: its head half (x ≥ 0.5, where the head is) green, the tail half red.
class FishShaderTest : public ShaderLibraryTest {
 protected:
  void SetUp() override {
    ShaderLibraryTest::SetUp();
    if (!device_) return;
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool head = x >= 32;
        bytes.insert(bytes.end(),
                     {0, std::uint8_t(head ? 255 : 0), std::uint8_t(head ? 0 : 255), 255});
      }
    image_ = texture("fish.png", 64, 32, bytes);
    shell_ = std::make_unique<FishShell>(*device_, Species::tetra, fullCoverage());
  }

  Picture fish(const std::vector<FishInstance>& instances) {
    return draw({{image_, shell_.get(), instances}});
  }

  // The fish as the tank draws them: solid parts, then rims.
  Picture draw(const std::vector<FishDraw>& draws) {
    const FishPassStates states{
        pipeline(tankPipeline(TankPipelineName::fin)), depth_,
        device_->makeDepthStencilState({.compare = gpu::CompareFunction::less,
                                        .depthWriteEnabled = false,
                                        .label = "depth test"})};
    return render([&](gpu::RenderCommandEncoder& encoder) {
      encodeFishDraws(encoder, states, draws, float(width) / float(height), width);
    });
  }

  static FishInstance at(float x, float heading, float length, float depth = 1.0f) {
    return {.body = {x, 0.5f, length, length},
            .motion = {std::cos(heading), 0.0f, std::sin(heading), 0.0f},
            .light = {depth, 0.0f, 0.0f, 0.0f}};
  }

  // Mostly green (the head) or mostly red (the tail), or neither.
  static char part(const Picture& picture, int x, int y) {
    const auto [r, g, b] = picture.rgb(x, y);
    if (g > 2 * r + 20) return 'h';
    if (r > 2 * g + 20) return 't';
    return '-';
  }

  std::shared_ptr<gpu::Texture> image_;
  std::unique_ptr<FishShell> shell_;
};

TEST_F(FishShaderTest, FacingLeftMirrorsAndBothHeadingsShowTheFish) {
  // Large (one cell per grid step) and small (drawn with a coarser grid) fish alike.
  for (const float length : {0.4f, 0.06f}) {
    SCOPED_TRACE(length);
    const int centre = width / 2, row = height / 2;
    const int reach = int(length * width * 0.3f);
    const Picture right = fish({at(0.5f, 0.0f, length)});
    EXPECT_EQ(part(right, centre + reach, row), 'h');
    EXPECT_EQ(part(right, centre - reach, row), 't');
    const Picture left = fish({at(0.5f, 3.14159265f, length)});
    EXPECT_EQ(part(left, centre + reach, row), 't');
    EXPECT_EQ(part(left, centre - reach, row), 'h');
  }
}

TEST_F(FishShaderTest, TurningTowardsTheViewerNarrowsTheFish) {
  const auto span = [](const Picture& picture) {
    int covered = 0;
    for (int x = 0; x < picture.width; ++x)
      if (part(picture, x, picture.height / 2) != '-') ++covered;
    return covered;
  };
  const int side = span(fish({at(0.5f, 0.0f, 0.4f)}));
  const int turning = span(fish({at(0.5f, 1.2f, 0.4f)}));
  EXPECT_GT(side, 120);
  EXPECT_LT(turning, side * 0.6);
  EXPECT_GT(turning, 0);
}

// A fish hovering edge-on (facing the viewer) may show either side from one frame to the next, as
// the sign of its heading's cosine flips: both must cover the same place on the screen.
TEST_F(FishShaderTest, HeadOnFishKeepsItsThicknessAndCoversTheSamePlaceWhicheverSideIsDrawn) {
  const auto columns = [](const Picture& picture) {
    int first = picture.width, last = -1;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        if (part(picture, x, y) != '-') first = std::min(first, x), last = std::max(last, x);
    return std::pair{first, last};
  };
  const float towardsViewer = 1.5707963f;
  const auto [firstLeft, lastLeft] = columns(fish({at(0.5f, towardsViewer + 0.005f, 0.4f)}));
  const auto [firstRight, lastRight] = columns(fish({at(0.5f, towardsViewer - 0.005f, 0.4f)}));
  ASSERT_LE(firstRight, lastRight) << "the edge-on fish is drawn";
  EXPECT_NEAR(firstLeft, firstRight, 2);
  EXPECT_NEAR(lastLeft, lastRight, 2);
  // Head on, the fish keeps its thickness (a fifth of its length, 160 px here, across both sides)
  // and its head lies in front.
  EXPECT_GE(lastRight - firstRight, 24);
  const Picture headOn = fish({at(0.5f, towardsViewer, 0.4f)});
  EXPECT_EQ(part(headOn, width / 2, height / 2), 'h');
}

TEST_F(FishShaderTest, NearerFishCoverFartherOnesWhateverTheOrder) {
  // The nearer (depth 1, head green on the right) is drawn first, the farther one facing the
  // other way on the same spot after it: the nearer one's head must still show.
  const Picture picture = fish({at(0.5f, 0.0f, 0.4f, 1.0f), at(0.5f, 3.14159265f, 0.4f, 0.4f)});
  EXPECT_EQ(part(picture, width / 2 + 40, height / 2), 'h');
  EXPECT_EQ(part(picture, width / 2 - 40, height / 2), 't');
}

// A swimmer mesh of one triangle over two pose frames, laid out as in "crawl.bin".
TEST_F(ShaderLibraryTest, SwimmerIsPlacedByThePoseProjectionAndBlendsFrames) {
  struct Entry {
    float a, b, c;
    std::uint32_t d;
  };
  const std::uint32_t up = 511u << 10;  // normal (0, 1, 0)
  const float skin = 0.0f;
  std::vector<std::uint32_t> header = {3, 3, 2, 0, 0, 1, 2};
  // Frame 0: a triangle around the body origin; frame 1: the same moved forward by 4 units.
  const std::vector<Entry> pose = {{-1, -1, 0, up}, {1, -1, 0, up}, {0, 1, 0, up},   // frame 0
                                   {3, -1, 0, up},  {5, -1, 0, up}, {4, 1, 0, up}};  // frame 1
  std::vector<std::uint8_t> file(header.size() * 4);
  std::memcpy(file.data(), header.data(), file.size());
  const std::size_t colorOffset = file.size();
  for (int i = 0; i < 3; ++i) {
    const float colour[4] = {0.9f, 0.8f, 0.7f, skin};
    file.insert(file.end(), reinterpret_cast<const std::uint8_t*>(colour),
                reinterpret_cast<const std::uint8_t*>(colour) + 16);
  }
  const std::size_t poseOffset = file.size();
  file.insert(file.end(), reinterpret_cast<const std::uint8_t*>(pose.data()),
              reinterpret_cast<const std::uint8_t*>(pose.data()) + pose.size() * sizeof(Entry));
  auto mesh = device_->makeBuffer(file.data(), file.size(), "test swimmer");

  auto state = pipeline(tankPipeline(TankPipelineName::skin));
  const auto draw = [&](float phase) {
    // Reference point at the centre, 0.02 view widths per body unit, facing right.
    uniforms_.swimmer = {0.5f, 0.6f, 0.02f, 1.0f};
    uniforms_.stroke = {0.0f, phase, 1.0f, 3.0f};
    uniforms_.animation = {2.0f, 0.0f, 0.0f, 0.0f};
    return render([&](gpu::RenderCommandEncoder& encoder) {
      encoder.setRenderPipelineState(state);
      encoder.setDepthStencilState(depth_);
      encoder.setVertexBuffer(mesh, poseOffset, 1);
      encoder.setVertexBuffer(mesh, colorOffset, 2);
      encoder.drawIndexedPrimitives(gpu::PrimitiveType::triangle, 3, gpu::IndexType::uint32, mesh,
                                    16);
    });
  };
  const auto lit = [](const Picture& picture, float x, float y) {
    const auto [r, g, b] = picture.rgb(int(x * width), int(y * height));
    return r + g + b > 150;
  };
  // Body unit 0.02 wide: x = 0.5 + 0.02·px; y = 0.6 − 0.02·aspect·py.
  const Picture first = draw(0.0f);
  EXPECT_TRUE(lit(first, 0.5f, 0.62f));
  EXPECT_FALSE(lit(first, 0.58f, 0.62f));
  // Half way from frame 0 to frame 1 (phase 0.25 of two frames): moved forward by 2 units.
  const Picture between = draw(0.25f);
  EXPECT_TRUE(lit(between, 0.54f, 0.62f));
  EXPECT_FALSE(lit(between, 0.5f - 0.01f, 0.62f));
  // Frame 1 itself, then half way from the last frame back to the first.
  const Picture second = draw(0.5f);
  EXPECT_TRUE(lit(second, 0.58f, 0.62f));
  EXPECT_FALSE(lit(second, 0.5f, 0.62f));
  const Picture wrapping = draw(0.75f);
  EXPECT_TRUE(lit(wrapping, 0.54f, 0.62f));
}

// A guppy near the glass drawn before a yellow tang behind it, its tail over the tang's body:
// where the tail's membrane is translucent the tang shows through it, not the water. A pixel is
// under the rim where the guppy alone, over black and over white, shows that it lets some of the
// background through; there the pair must not be nearer the water (black) than both the tang's
// colour and the guppy's own.
TEST_F(FishShaderTest, AFinsTranslucentRimNeverHidesAFishDrawnAfterIt) {
  const std::filesystem::path resources(XIMO_RESOURCE_DIR);
  const auto picture = [&](const char* name) {
    return device_->makeTextureLoader()->newTexture(resources / name, {.generateMipmaps = true});
  };
  const FishShell guppyShell(*device_, Species::guppy, fullCoverage()),
      tangShell(*device_, Species::yellowTang, fullCoverage());
  const std::vector<FishInstance> guppy = {at(0.55f, 0.0f, 0.3f, 1.0f)};
  const std::vector<FishInstance> tang = {at(0.42f, 0.0f, 0.3f, 0.5f)};
  const FishDraw guppyDraw{picture("guppy.png"), &guppyShell, guppy};
  const FishDraw tangDraw{picture("yellowTang.png"), &tangShell, tang};
  const Picture both = draw({guppyDraw, tangDraw});
  const Picture tangAlone = draw({tangDraw});
  const Picture guppyOverBlack = draw({guppyDraw});
  clear_ = {1, 1, 1, 1};
  const Picture guppyOverWhite = draw({guppyDraw});

  const auto distance = [](std::array<int, 3> a, std::array<int, 3> b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  };
  int rim = 0, holes = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto black = guppyOverBlack.rgb(x, y), white = guppyOverWhite.rgb(x, y);
      const int through = std::min({white[0] - black[0], white[1] - black[1], white[2] - black[2]});
      const auto under = tangAlone.rgb(x, y);
      // Some background shows through (but the guppy is there), and the tang is there.
      if (through < 40 || through > 235 || distance(under, {0, 0, 0}) < 60) continue;
      ++rim;
      // The guppy's own colour there, unblended.
      const float alpha = 1.0f - float(through) / 255.0f;
      const std::array<int, 3> own = {int(float(black[0]) / alpha), int(float(black[1]) / alpha),
                                      int(float(black[2]) / alpha)};
      const auto pair = both.rgb(x, y);
      const int water = distance(pair, {0, 0, 0});
      if (water < distance(pair, under) && water < distance(pair, own)) ++holes;
    }
  }
  EXPECT_GT(rim, 100);  // the tail's rim does lie over the tang
  EXPECT_EQ(holes, 0) << "of " << rim << " rim pixels";
}

}  // namespace
}  // namespace ximo
