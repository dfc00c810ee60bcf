// The GL texture loader: images the test writes itself, sampled on the GPU for orientation,
// stored values and mip levels; files it cannot read or decode.
#include <sys/stat.h>

#include <cmath>

#include "GlTestSupport.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ximo::gpu::testing {
namespace {

// 4 × 4 in quarters: red top left, green top right, blue bottom left, mid grey bottom right.
std::vector<std::uint8_t> quarters() {
  // Pixels are appended row by row from the top, four bytes each, so the result is 64 bytes with
  // 16 to a row, the stride passed to the PNG writer.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // For example, x = 3, y = 0 is right but not bottom and becomes green.
      const bool right = x >= 2, bottom = y >= 2;
      const std::array<std::uint8_t, 4> color =
          !bottom ? (right ? std::array<std::uint8_t, 4>{0, 255, 0, 255}
                           : std::array<std::uint8_t, 4>{255, 0, 0, 255})
                  : (right ? std::array<std::uint8_t, 4>{128, 128, 128, 255}
                           : std::array<std::uint8_t, 4>{0, 0, 255, 255});
      rgba.insert(rgba.end(), color.begin(), color.end());
    }
  }
  return rgba;
}

// Writes the quartered picture into the test's folder and looks at loaded textures through a
// shader, so the checks cover what a draw would see and not just the texture's properties.
class GlTextureLoaderTest : public GlTest {
 protected:
  std::filesystem::path writePng(const std::string& name) {
    const auto file = directory_.path() / name;
    const auto rgba = quarters();
    // The arguments are width, height, channels and, last, the row stride of 4 × 4 = 16 bytes. The
    // check is non-fatal because the function returns a value.
    EXPECT_TRUE(stbi_write_png(file.c_str(), 4, 4, 4, rgba.data(), 16));
    return file;
  }

  // What the "sampled" fragment function returns at (u, v) and level `lod`, as BGRA bytes.
  std::array<int, 4> sample(const std::shared_ptr<Texture>& texture, float u, float v, float lod) {
    const auto draw = pipeline("rect", "sampled");
    // The target is a single pixel that the rectangle covers completely, so that pixel is the
    // sampled result. It has no depth texture, to match the pipeline's default formats.
    const Target frame = target(1, 1, false);
    render(frame, [&](RenderCommandEncoder& encoder) {
      encoder.setRenderPipelineState(draw);
      rectangle(encoder, {-1, -1, 1, 1}, 0, {0, 0, 0, 0});
      // The fourth float only fills the block; the position and the level are the inputs.
      const float at[4] = {u, v, lod, 0};
      encoder.setFragmentBytes(at, sizeof at, 0);
      encoder.setFragmentTexture(texture, 0);
      encoder.drawPrimitives(PrimitiveType::triangle, 0, 6);
    });
    return pixel(pixels(*frame.color), 1, 0, 0);
  }
};

TEST_F(GlTextureLoaderTest, UvZeroIsTheImagesTopLeftAndValuesAreStoredLinearly) {
  const auto texture = device_->makeTextureLoader()->newTexture(writePng("quarters.png"), {});
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(texture->height(), 4);
  EXPECT_EQ(texture->format(), PixelFormat::bgra8Unorm);

  struct Case {
    const char* name;
    float u, v;
    std::array<int, 3> bgr;
  };
  // The coordinates hit texel centres: in a picture four texels wide, 0.5 / 4 = 0.125 is the first
  // and 3.5 / 4 = 0.875 the last. The grey case tells the two readings of the file apart, since
  // 128 decoded from sRGB would come out near 55.
  for (const Case& test :
       {Case{"top left", 0.125f, 0.125f, {0, 0, 255}},
        Case{"top right", 0.875f, 0.125f, {0, 255, 0}},
        Case{"bottom left", 0.125f, 0.875f, {255, 0, 0}},
        Case{"bottom right, not sRGB-decoded", 0.875f, 0.875f, {128, 128, 128}}}) {
    const auto got = sample(texture, test.u, test.v, 0);
    // Lane 3 is left out because the tests below expect the number of levels there, not the
    // picture's alpha.
    for (int lane = 0; lane < 3; ++lane) EXPECT_NEAR(got[lane], test.bgr[lane], 1) << test.name;
  }
}

TEST_F(GlTextureLoaderTest, MipmapsAreGeneratedDownToOneTexel) {
  // The options are left at their defaults, which must therefore include making mipmaps.
  const auto texture = device_->makeTextureLoader()->newTexture(writePng("mips.png"), {});
  // Level 2 of a 4 × 4 picture, after 4 × 4 and 2 × 2, is a single texel, so the position does not
  // matter.
  const auto smallest = sample(texture, 0.1f, 0.1f, 2);
  // Level 2 is the average of the four quarters: (255 + 0 + 0 + 128) / 4 in every channel.
  for (int lane = 0; lane < 3; ++lane) EXPECT_NEAR(smallest[lane], 96, 2) << "lane " << lane;
  // The shader's alpha is expected to be the level count divided by 16: three levels give 3 / 16 ×
  // 255, rounded to 48, and the single level below gives 16.
  EXPECT_NEAR(smallest[3], std::lround(3.0 / 16 * 255), 1) << "three levels for 4 × 4";

  const auto single = device_->makeTextureLoader()->newTexture(
      writePng("single.png"), {.sRGB = false, .originTopLeft = true, .generateMipmaps = false});
  EXPECT_NEAR(sample(single, 0.1f, 0.1f, 0)[3], std::lround(1.0 / 16 * 255), 1) << "one level";
}

TEST_F(GlTextureLoaderTest, JpegFilesLoadToo) {
  const auto file = directory_.path() / "quarters.jpg";
  const auto rgba = quarters();
  ASSERT_TRUE(stbi_write_jpg(file.c_str(), 4, 4, 4, rgba.data(), 95));
  const auto texture = device_->makeTextureLoader()->newTexture(file, {});
  EXPECT_EQ(texture->width(), 4);
  // Index 2 is red in BGRA order. JPEG is lossy, so the test asks for a clearly red value instead
  // of exactly 255.
  EXPECT_GT(sample(texture, 0.1f, 0.1f, 0)[2], 200) << "red at the top left";
}

TEST_F(GlTextureLoaderTest, MissingAndUndecodableFilesThrowTheBackendsError) {
  const std::filesystem::path fifo = directory_.path() / "fifo.png";  // would block a plain read
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::filesystem::path file;
    const char* message;
  };
  // The byte strings are built with explicit lengths because they contain zero bytes, at which a
  // conversion from a plain C string would stop.
  for (const Case& test :
       {Case{"missing", directory_.path() / "absent.png", "No such file or directory"},
        Case{"not an image", directory_.write("text.png", "this is not a picture"),
             "无法解码图像文件"},
        Case{"a directory", directory_.path(), "Is a directory"},
        Case{"a FIFO", fifo, "不是普通文件"},
        // Start of image, one Huffman table of 16 × 17 = 272 codes (past the 256 that fit).
        Case{"an oversized Huffman table",
             directory_.write("huffman.jpg", std::string("\xFF\xD8\xFF\xC4\x00\x13\x00", 7) +
                                                 std::string(16, '\x11')),
             "Huffman 表无效"},
        // A DC table of one code, then a baseline scan that also uses AC table 1, never defined.
        Case{"a scan using a table never defined",
             directory_.write("undefined.jpg",
                              std::string("\xFF\xD8\xFF\xC4\x00\x14\x00\x01", 8) +
                                  std::string(16, '\0') +
                                  std::string("\xFF\xDA\x00\x08\x01\x01\x01\x00\x3F\x00", 10)),
             "Huffman 表无效"}}) {
    // A try block is used instead of EXPECT_THROW because the message has to be inspected and
    // reported with the case's name.
    try {
      device_->makeTextureLoader()->newTexture(test.file, {});
      // Reached only when the loader returned without throwing. The loop then goes on, so one bad
      // case does not hide the others.
      ADD_FAILURE() << test.name << ": no error";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(test.message), std::string::npos)
          << test.name << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace ximo::gpu::testing
