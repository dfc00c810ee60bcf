// The swimmer data readers: the mesh file's size rules as one table, the upload of the whole file,
// and the shapes of the stroke data; fixtures are written by the tests.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "TemporaryFolder.h"
#include "gpu/recording/RecordingDevice.h"
#include "render/SwimmerData.h"
#include "render/TankError.h"

namespace ximo {
namespace {

// A header of four little-endian words followed by `body` zero bytes.
std::string meshFile(std::uint32_t vertices, std::uint32_t indices, std::uint32_t frames,
                     std::size_t body, std::uint32_t reserved = 0) {
  std::string bytes;
  for (std::uint32_t word : {vertices, indices, frames, reserved}) {
    // Taking each word apart by shifts, low byte first, gives the same file on a host of either
    // byte order; the cast keeps just the lowest eight bits.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(word >> shift));
  }
  bytes.append(body, '\0');
  return bytes;
}

// Turns the outcome into a string the case tables can compare. Only a TankError is caught: an
// exception of another type leaves this function and fails the test that called it.
std::string failure(const std::function<void()>& action) {
  try {
    action();
  } catch (const TankError& error) {
    return error.message();
  }
  return "accepted";
}

TEST(SwimmerMeshFile, SizesAreCheckedExactlyAndWithoutOverflow) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;  // "accepted" or the TankError message
  };
  const std::string incomplete = "泳者模型不完整。", unreadable = "无法读取泳者动作。";
  // The accepted 92 bytes are 16 of header, 3 indices × 4 = 12, 2 colours × 16 = 32 and 1 frame ×
  // 2 vertices × 16 = 32, so the body is 76. Fewer than 16 bytes give the first message, a wrong
  // total or zero frames the second. "huge frames" is chosen to wrap: 2^28 vertices need 2^32
  // colour bytes and 2^64 − 2^32 pose bytes, so a 64-bit sum comes back to 16, exactly this file's
  // length.
  const std::vector<Case> cases = {
      {"empty", "", incomplete},
      {"15 bytes", std::string(15, '\0'), incomplete},
      {"16 zero bytes: no frames", std::string(16, '\0'), unreadable},
      {"2/3/1 in 92 bytes", meshFile(2, 3, 1, 76), "accepted"},
      {"2/3/1 in 91 bytes", meshFile(2, 3, 1, 75), unreadable},
      {"2/3/1 in 93 bytes", meshFile(2, 3, 1, 77), unreadable},
      {"any reserved word", meshFile(2, 3, 1, 76, 0xDEADBEEF), "accepted"},
      {"no vertices or indices", meshFile(0, 0, 5, 0), "accepted"},
      {"frames 0 with a body", meshFile(2, 3, 0, 60), unreadable},
      {"huge counts overflow 64 bits", meshFile(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0), unreadable},
      {"huge frames", meshFile(0x10000000, 0, 0xFFFFFFFF, 0), unreadable},
      {"huge indices", meshFile(1, 0xFFFFFFFF, 1, 32), unreadable},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(failure([&] { swimmerLayout(test.bytes); }), test.expected) << test.name;
  }

  // Indices start right after the header, so colours begin at 16 + 3 × 4 = 28 and poses at 28 + 2
  // × 16 = 60.
  const SwimmerLayout layout = swimmerLayout(meshFile(2, 3, 1, 76));
  EXPECT_EQ(layout.vertexCount, 2);
  EXPECT_EQ(layout.indexCount, 3);
  EXPECT_EQ(layout.frames, 1);
  EXPECT_EQ(layout.colorOffset, 28);
  EXPECT_EQ(layout.poseOffset, 60);
}

// Contents of a 2-vertex, 3-index, 1-frame mesh: indices must name a vertex, colours (from byte
// 28, four floats a vertex) and pose positions (from byte 60, the first three floats of each pose
// entry; the fourth holds a packed normal) must be finite.
TEST(SwimmerMeshFile, IndicesColoursAndPosePositionsAreChecked) {
  // Starts from a file whose size is right and changes only the three indices and one float at
  // `byte`, so a refusal must come from the contents. memcpy is used because the bytes are no
  // float objects to assign through.
  const auto mesh = [](std::array<std::uint32_t, 3> indices, std::size_t byte, float value) {
    std::string bytes = meshFile(2, 3, 1, 76);
    std::memcpy(bytes.data() + 16, indices.data(), 12);
    std::memcpy(bytes.data() + byte, &value, 4);
    return bytes;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::string incomplete = "泳者模型不完整。";
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // Offsets follow from the 16-byte entries: 56 is 28 + 16 + 12, the second colour's fourth float;
  // 84 is 60 + 16 + 8, the second pose's z; 72 is 60 + 12, the first pose's packed normal, where
  // any bit pattern is allowed. Index 0xFFFFFFF0 would be −16 as a signed number and slip below
  // the vertex count. Colours need only be finite, not within 0 to 1.
  const std::vector<Case> cases = {
      {"indices 0 and 1, finite poses", mesh({0, 1, 1}, 60, 0.5f), "accepted"},
      {"index equal to the vertex count", mesh({0, 2, 1}, 60, 0.5f), incomplete},
      {"index 0xFFFFFFF0", mesh({0xFFFFFFF0, 0, 1}, 60, 0.5f), incomplete},
      {"NaN red of the first colour", mesh({0, 1, 1}, 28, nan), incomplete},
      {"infinite alpha of the second colour", mesh({0, 1, 1}, 56, inf), incomplete},
      {"a colour above 1", mesh({0, 1, 1}, 32, 2.5f), "accepted"},
      {"NaN x of the first pose", mesh({0, 1, 1}, 60, nan), incomplete},
      {"infinite z of the second pose", mesh({0, 1, 1}, 84, -inf), incomplete},
      {"NaN bits in the normal word", mesh({0, 1, 1}, 72, nan), "accepted"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(failure([&] { swimmerLayout(test.bytes); }), test.expected) << test.name;
  }
}

// GoogleTest builds a new fixture for each test, so neither a written file nor a failure armed on
// the device carries over to the next one.
class SwimmerFilesTest : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    return folder_.write(name, bytes);
  }
  const testing::TemporaryFolder folder_{"swimmer"};
  gpu::recording::RecordingDevice device_;
};

TEST_F(SwimmerFilesTest, TheWholeMeshFileBecomesOneBuffer) {
  std::string bytes = meshFile(2, 3, 1, 76);
  // A nonzero byte among the zeros lets the comparison below notice a colour block that was
  // dropped or moved. The float it belongs to stays finite, so the mesh is still accepted.
  bytes[40] = 7;  // inside the colour block
  const SwimmerMesh mesh = readSwimmerMesh(write("crawl.bin", bytes), device_);
  EXPECT_EQ(mesh.poseOffset, 60);
  const auto* buffer = dynamic_cast<const gpu::recording::RecordingBuffer*>(mesh.mesh.get());
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->label(), "crawl.bin");
  // Must stop the test on a mismatch, since the memcmp after it reads 92 bytes from the buffer.
  ASSERT_EQ(buffer->length(), 92u);
  EXPECT_EQ(std::memcmp(buffer->contents().data(), bytes.data(), 92), 0);

  // The file written above is still in the folder and valid, so this refusal comes from the buffer
  // creation alone.
  device_.failNext(gpu::recording::Failure::buffer);
  EXPECT_EQ(failure([&] { readSwimmerMesh(folder_ / "crawl.bin", device_); }),
            "无法读取泳者动作。");
}

TEST_F(SwimmerFilesTest, MissingFilesThrowThePlatformsErrorNotATankError) {
  for (const char* name : {"crawl.bin", "hands.json"}) {
    try {
      if (std::string(name) == "crawl.bin") {
        readSwimmerMesh(folder_ / name, device_);
      } else {
        readStrokeData(folder_ / name, 1);
      }
      ADD_FAILURE() << name;
    } catch (const TankError&) {
      ADD_FAILURE() << name << ": a TankError";
    } catch (const std::system_error& error) {
      // Comparing with std::errc goes by the portable meaning of the code, not by the platform's
      // own error number.
      EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory) << name;
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
  }
}

TEST_F(SwimmerFilesTest, StrokeDataThatIsNoJsonNamesTheFileInChinese) {
  try {
    // Three brackets are opened and one is closed, so the text ends too early for the decoder.
    readStrokeData(write("hands.json", "[[[1, 2, 3]"), 1);
    // Reached only if nothing was thrown. The decoder's own exceptions do not derive from
    // std::runtime_error, so one passed on unwrapped would miss the handler and fail the test too.
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    const std::string text = error.what();
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(text.rfind("无法读取划水动作数据 " + (folder_ / "hands.json").string(), 0), 0u)
        << text;
    EXPECT_NE(text.find("parse_error"), std::string::npos)
        << "the decoder's detail follows: " << text;
  }
}

TEST(StrokeData, OnlyFramesOfFourPointsOfThreeNumbersAreAccepted) {
  const std::string point = "[0.5, -1, 2e-3]";
  const std::string frame = "[" + point + "," + point + "," + point + "," + point + "]";
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const std::string incomplete = "划水动作数据不完整。";
  // The second argument of decodeStrokeData is the exact number of frames wanted, here 2.
  // Malformed entries sit in the second frame after a good first one, so checking the first alone
  // would not do. 1e39 fits a double but exceeds the largest float, about 3.4e38, so the JSON
  // decoder takes it and the narrowing must be refused.
  const std::vector<Case> cases = {
      {"two frames", "[" + frame + "," + frame + "]", "accepted"},
      {"one frame too few", "[" + frame + "]", incomplete},
      {"one frame too many", "[" + frame + "," + frame + "," + frame + "]", incomplete},
      {"an entry of two numbers",
       "[" + frame + ",[" + point + "," + point + "," + point + ",[1, 2]]]", incomplete},
      {"an entry of four numbers",
       "[" + frame + ",[" + point + "," + point + "," + point + ",[1, 2, 3, 4]]]", incomplete},
      {"three points", "[" + frame + ",[" + point + "," + point + "," + point + "]]", incomplete},
      {"a string for a number",
       "[" + frame + ",[" + point + "," + point + "," + point + ",[1, \"2\", 3]]]", incomplete},
      {"a number beyond a float",
       "[" + frame + ",[" + point + "," + point + "," + point + ",[1, 1e39, 3]]]", incomplete},
      {"an object", "{\"frames\": []}", incomplete},
      {"a bare number", "2", incomplete},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(failure([&] { decodeStrokeData(test.text, 2); }), test.expected) << test.name;
  }

  // Reads the last point of the last frame; its numbers are written as a decimal, an integer and
  // an exponent, and all three must arrive as floats.
  const HandTable hands = decodeStrokeData("[" + frame + "," + frame + "]", 2);
  ASSERT_EQ(hands.size(), 2u);
  ASSERT_EQ(hands[1].size(), 4u);
  EXPECT_EQ(hands[1][3], (std::array<float, 3>{0.5f, -1.0f, 0.002f}));
}

TEST(StrokeData, TextTheJsonDecoderRejectsPassesItsError) {
  // Called directly, the decoder's exception arrives with its own type; readStrokeData is what
  // adds the file's name to the message.
  EXPECT_THROW(decodeStrokeData("[[[1, 2, 3]", 1), nlohmann::json::parse_error);
  EXPECT_THROW(decodeStrokeData("", 1), nlohmann::json::parse_error);
  // Found by fuzzing: a number beyond a double is the decoder's out_of_range, not a parse_error.
  EXPECT_THROW(decodeStrokeData("[[[1e400, 2, 3]]]", 1), nlohmann::json::out_of_range);
}

}  // namespace
}  // namespace ximo
