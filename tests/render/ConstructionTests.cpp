// Renderer construction: the first failing step is the one reported, with its message or the
// backend's own error (a resource file far too large among them), and a repaired directory builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "RenderTestKit.h"
#include "render/TankError.h"

namespace ximo::testing {
namespace {

using gpu::recording::Failure;

// What construction raised: the TankError message, or "platform: <what>" for anything else.
std::string constructionError(RendererKit& kit) {
  try {
    kit.build();
  } catch (const TankError& error) {
    return error.message();
  } catch (const std::exception& error) {
    return std::string("platform: ") + error.what();
  }
  return "built";
}

struct Case {
  const char* name;
  std::function<void(RendererKit&)> breakIt;
  std::string expected;  // a TankError message, or a fragment of the platform's message
  bool platform = false;
};

// Breaks a resource by making it one byte more than `megabytes` (a sparse file, nothing written).
std::function<void(RendererKit&)> oversized(const std::string& name, double megabytes) {
  return [=](RendererKit& k) {
    std::filesystem::resize_file(k.resources.path(name), std::uintmax_t(megabytes * (1 << 20)) + 1);
  };
}

TEST(Construction, FirstFailureInStepOrder) {
  const Case cases[] = {
      {"no command queue", [](RendererKit& k) { k.device->failNext(Failure::commandQueue); },
       "无法创建 OpenGL 绘图队列。"},
      {"swimmer file too short",
       [](RendererKit& k) { k.resources.write("crawl.bin", std::string(15, '\0')); },
       "泳者模型不完整。"},
      {"empty swimmer file and broken stroke data",
       [](RendererKit& k) {
         k.resources.write("crawl.bin", "");
         k.resources.write("hands.json", "[[[1,2]]");
       },
       "泳者模型不完整。"},
      {"no frames", [](RendererKit& k) { k.resources.write("crawl.bin", std::string(16, '\0')); },
       "无法读取泳者动作。"},
      {"no mesh buffer", [](RendererKit& k) { k.device->failNext(Failure::buffer); },
       "无法读取泳者动作。"},
      {"stroke data of the wrong shape",
       [](RendererKit& k) { k.resources.write("hands.json", "[[[0,0,0]],[[0,0,0]]]"); },
       "划水动作数据不完整。"},
      {"missing stroke data", [](RendererKit& k) { k.resources.remove("hands.json"); },
       "hands.json", true},
      // The particle pipeline is made before the spray pipeline, and looks up its vertex function
      // before its fragment function.
      {"library lacking the spray's vertex and the particles' fragment",
       [](RendererKit& k) {
         k.resources.writeLibraryWithout({"sprayVertex", "dropFragment"});
       },
       "着色器库 Water.glsl 无法使用：shader library has no function named \"dropFragment\"", true},
      {"library lacking both functions of the particles",
       [](RendererKit& k) {
         k.resources.writeLibraryWithout({"dropVertex", "dropFragment"});
       },
       "着色器库 Water.glsl 无法使用：shader library has no function named \"dropVertex\"", true},
      {"no depth state", [](RendererKit& k) { k.device->failNext(Failure::depthStencilState); },
       "无法创建深度缓冲状态。"},
      {"reef and a fish picture missing",
       [](RendererKit& k) {
         k.resources.remove("guppy.png");
         k.resources.remove("reef.jpg");
       },
       "reef.jpg", true},
      {"a fish picture missing", [](RendererKit& k) { k.resources.remove("cory.png"); }, "cory.png",
       true},
      {"no shell buffer", [](RendererKit& k) { k.device->failNext(Failure::buffer, 1); },
       "无法创建鱼体网格。"},
      // Files far larger than any the program ships are refused before they are read.
      {"a swimmer mesh of 16 MB and more", oversized("crawl.bin", 16), "crawl.bin（文件过大", true},
      {"stroke data of 256 KB and more", oversized("hands.json", 0.25), "hands.json（文件过大",
       true},
      {"a shader library of 256 KB and more", oversized("Water.glsl", 0.25), "Water.glsl（文件过大",
       true},
      {"a backdrop of 4 MB and more", oversized("stream.jpg", 4), "stream.jpg（文件过大", true},
      {"no resource directory",
       [](RendererKit& k) { std::filesystem::remove_all(k.resources.directory()); },
       "无法打开应用资源目录。"},
  };
  for (const Case& c : cases) {
    RendererKit kit;
    c.breakIt(kit);
    const std::string error = constructionError(kit);
    if (c.platform) {
      EXPECT_EQ(error.rfind("platform: ", 0), 0u) << c.name << ": " << error;
      EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    } else {
      EXPECT_EQ(error, c.expected) << c.name;
    }
  }
}

TEST(Construction, RepairedResourcesBuild) {
  RendererKit kit;
  kit.resources.remove("reef.jpg");
  EXPECT_NE(constructionError(kit), "built");
  RendererKit repaired;
  EXPECT_EQ(constructionError(repaired), "built");
  EXPECT_EQ(repaired.renderer().simulation().stock().size(), 0u);  // no fish before the first tick
}

TEST(Construction, SwimmerFilesAreReadWithTheSwimmerOff) {
  RendererKit kit;
  ASSERT_FALSE(kit.store.config().swimmer);
  kit.resources.write("hands.json", "[]");
  EXPECT_EQ(constructionError(kit), "划水动作数据不完整。");
}

}  // namespace
}  // namespace ximo::testing
