// ResourceFixture: writes the fixture files with stb_image_write and plain byte strings.
#include "ResourceFixture.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "model/Species.h"
#include "render/TankPipelines.h"

namespace ximo::testing {

namespace fs = std::filesystem;

namespace {

// Builds a small resource directory that tests can then damage file by file. The constructor
// writes everything: binary swimmer mesh, stroke text, shader library, backdrops and one picture
// per species. The mesh and stroke builders are pure functions of their counts, so a test can also
// produce variants and write them over the good files. Binary words go through one helper that
// emits the lowest byte first, whatever the host's byte order.
void appendWord(std::string& bytes, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((word >> (8 * i)) & 0xFF);
}

void writeImage(const fs::path& file, int width, int height, bool jpeg) {
  // Every channel is 200, alpha included; the JPEG writer ignores the fourth channel.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4), 200);
  if (jpeg) {
    stbi_write_jpg(file.c_str(), width, height, 4, pixels.data(), 90);
  } else {
    stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4);
  }
}

}  // namespace

// The layout is four header words, the indices, 16 bytes per vertex, then 16 bytes per vertex and
// frame. The fixture's 3, 3, 2 gives 16 + 12 + 48 + 96 = 172 bytes.
std::string ResourceFixture::swimmerMesh(std::uint32_t vertices, std::uint32_t indices,
                                         std::uint32_t frameCount) {
  std::string bytes;
  appendWord(bytes, vertices);
  appendWord(bytes, indices);
  appendWord(bytes, frameCount);
  appendWord(bytes, 0xDEADBEEF);
  // Indices wrap round to stay below the vertex count; the max avoids a division by zero when a
  // test asks for no vertices.
  for (std::uint32_t i = 0; i < indices; ++i) appendWord(bytes, i % std::max(vertices, 1u));
  bytes.append(static_cast<std::size_t>(vertices) * 16, '\0');
  bytes.append(static_cast<std::size_t>(vertices) * frameCount * 16, '\0');
  return bytes;
}

std::string ResourceFixture::strokeData(std::uint32_t frameCount) {
  std::string text = "[";
  for (std::uint32_t f = 0; f < frameCount; ++f) {
    text += f ? ",[" : "[";
    for (int limb = 0; limb < 4; ++limb) {
      text += limb ? "," : "";
      // The number is joined as text, so limbs 0 to 3 give -1.5, 0.5, 1.5 and 2.5. The second
      // value is the frame number, which makes frames distinguishable.
      text += "[" + std::to_string(limb - 1) + ".5," + std::to_string(f) + ",0.25]";
    }
    text += "]";
  }
  return text + "]";
}

ResourceFixture::ResourceFixture() {
  write("crawl.bin", swimmerMesh(vertexCount, indexCount, frames));
  write("hands.json", strokeData(frames));
  writeLibraryWithout({});
  for (const char* backdrop : {"habitat.jpg", "stream.jpg", "reef.jpg"}) {
    writeImage(path(backdrop), 16, 8, true);
  }
  // Going through allSpecies gives a newly added species its picture without a change here.
  for (Species species : allSpecies) {
    writeImage(path(std::string(rawValue(species)) + ".png"), 8, 4, false);
  }
}

void ResourceFixture::write(const std::string& name, const std::string& bytes) const {
  folder_.write(name, bytes);
}

void ResourceFixture::remove(const std::string& name) const {
  fs::remove(path(name));
}

void ResourceFixture::writeLibraryWithout(const std::vector<std::string>& missing) const {
  std::string text = "// fixture library\n";
  std::vector<std::string> added;  // pipelines share functions; each is defined once
  const auto add = [&](const char* name, const char* stage) {
    // A name left out here disappears for every pipeline that uses it, while the rest of the
    // library stays intact.
    if (std::find(missing.begin(), missing.end(), name) != missing.end()) return;
    if (std::find(added.begin(), added.end(), name) != added.end()) return;
    added.emplace_back(name);
    text += std::string("#pragma function ") + name + " " + stage + "\nvoid main() {}\n";
  };
  for (const TankPipeline& pipeline : tankPipelines) {
    add(pipeline.vertex, "vertex");
    add(pipeline.fragment, "fragment");
  }
  write("Water.glsl", text);
}

}  // namespace ximo::testing
