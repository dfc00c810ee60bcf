// Snapshots on the headless GL device: the PNG has the requested size, its rows run top to bottom
// and its colours come out in the right order; failures carry their messages.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ImageReading.h"
#include "RenderTestKit.h"
#include "gpu/gl/GlBackend.h"
#include "render/TankError.h"
#include "render/TankPipelines.h"

namespace ximo::testing {
namespace {

// The plate (both its air strip and its water rows, each over the whole view) paints the upper
// half of the picture orange (1, 0.5, 0.25) and the lower half blue; every other function draws
// nothing.
const char* const twoToneLibrary = R"(// two tones
#ifdef XIMO_FRAGMENT
layout(location = 0) out vec4 color;
void twoTone() {
  vec4 env = slotVec4(0, 0u);
  float height = env.w / env.z;
  color = gl_FragCoord.y > height * 0.5 ? vec4(1.0, 0.5, 0.25, 1.0) : vec4(0.0, 0.0, 1.0, 1.0);
}
#endif
#pragma function plate vertex
void main() {
  const vec2 corners[6] = vec2[](vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(0, 1), vec2(1, 0), vec2(1, 1));
  gl_Position = vec4(corners[gl_VertexID] * 2.0 - 1.0, 0.0, 1.0);
}
#pragma function environment fragment
void main() { twoTone(); }
#pragma function water fragment
void main() { twoTone(); }
)";

std::string emptyFunction(const char* name, const char* stage) {
  std::string text = std::string("#pragma function ") + name + " " + stage + "\n";
  if (std::string(stage) == "vertex")
    return text + "void main() { gl_Position = vec4(0, 0, 2, 1); }\n";
  return text + "void main() { color = vec4(0); }\n";
}

class Snapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = gpu::gl::systemDefaultDevice();
    if (!device_) GTEST_SKIP() << "no headless OpenGL 4.3 device on this machine";
    std::string library = twoToneLibrary;
    std::set<std::string> defined = {"plate", "environment", "water"};  // the two-tone plate
    for (const TankPipeline& pipeline : tankPipelines) {
      if (defined.insert(pipeline.vertex).second)
        library += emptyFunction(pipeline.vertex, "vertex");
      if (defined.insert(pipeline.fragment).second) {
        library += emptyFunction(pipeline.fragment, "fragment");
      }
    }
    resources_.write("Water.glsl", library);
    renderer_ =
        std::make_unique<TankRenderer>(device_, store_, ResourceDirectory(resources_.directory()));
  }

  ResourceFixture resources_;
  ScratchDomain preferences_{"test.render."};
  AquariumStore store_{preferences_.open()};
  std::shared_ptr<gpu::Device> device_;
  std::unique_ptr<TankRenderer> renderer_;
};

TEST_F(Snapshot, SizeOrientationAndByteOrder) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1400, 700}, Size{1440, 810}, Size{64, 31}}) {
    const auto file = resources_.path("shot.png");
    renderer_->snapshot(file, size.width, size.height);
    const testing::Image image = testing::readImage(file, 4);
    ASSERT_TRUE(image.decoded()) << image.failure;
    EXPECT_EQ(image.width, size.width);
    EXPECT_EQ(image.height, size.height);
    const unsigned char* top = image.at(0, 0);
    const unsigned char* bottom = image.at(0, image.height - 1);
    EXPECT_EQ(top[0], 255);
    EXPECT_NEAR(top[1], 128, 1);
    EXPECT_NEAR(top[2], 64, 1);
    EXPECT_EQ(top[3], 255);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 255);
  }
  EXPECT_NEAR(renderer_->simulation().elapsed(), 3.0 / 30, 1e-6);  // 1/30 s per snapshot
}

TEST_F(Snapshot, Failures) {
  auto messageOf = [&](const std::filesystem::path& file, int width, int height) {
    try {
      renderer_->snapshot(file, width, height);
    } catch (const TankError& error) {
      return error.message();
    }
    return std::string("written");
  };
  EXPECT_EQ(messageOf(resources_.path("no/such/folder/shot.png"), 64, 32), "无法保存鱼缸画面。");
  EXPECT_EQ(messageOf(resources_.path("shot.png"), 0, 32), "无法创建预览画面。");
  EXPECT_EQ(messageOf(resources_.path("shot.png"), 64, 32), "written");
}

}  // namespace
}  // namespace ximo::testing
