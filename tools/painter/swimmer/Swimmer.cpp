// Builds the freestyle swimmer: one skeleton posed over one stroke cycle gives both the skinned
// mesh frames ("crawl.bin") and the hand and foot tracks the splashes follow ("hands.json").
// The entry layouts of "crawl.bin" are described in swimmer/SwimmerFiles.h.
#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Painter.h"
#include "swimmer/Body.h"
#include "swimmer/Rig.h"
#include "swimmer/Rims.h"
#include "swimmer/Skinning.h"
#include "swimmer/Stroke.h"
#include "swimmer/SwimmerFiles.h"

namespace ximo::painter {
namespace {

// Frames of the stroke cycle; the last blends back into the first.
constexpr int strokeFrames = 48;

// Writes beside the target and renames, so a failed write never leaves a partial file.
void writeFile(const std::filesystem::path& path, const char* data, size_t size) {
  std::filesystem::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      throw std::runtime_error("cannot write " + path.string());
    }
  }
  std::filesystem::rename(partial, path);
}

}  // namespace

void buildSwimmer(const std::filesystem::path& directory) {
  using namespace swimmer;
  const SkinnedMesh body = buildBody();
  std::vector<PosedMesh> frames;
  std::vector<std::array<Vec3, 4>> limbs;
  for (int f = 0; f < strokeFrames; ++f) {
    const Pose pose = poseFor(strokeAt(static_cast<float>(f) / strokeFrames));
    frames.push_back(skin(body, pose));
    frames.back().silhouette = silhouetteShares(body.triangles, frames.back());
    limbs.push_back(limbPoints(pose));
  }
  const std::vector<uint8_t> crawl = encodeCrawl(body, frames);
  writeFile(directory / "crawl.bin", reinterpret_cast<const char*>(crawl.data()), crawl.size());
  const std::string hands = encodeHands(limbs);
  writeFile(directory / "hands.json", hands.data(), hands.size());
}

}  // namespace ximo::painter
