// Splitting shader library text into prelude and function sections, and the GLSL each function
// is compiled from on the GL backend.
#include <gtest/gtest.h>

#include "gpu/Gpu.h"
#include "gpu/ShaderSource.h"
#include "gpu/gl/GlShaderCompiler.h"

namespace ximo::gpu {
namespace {

// The trailing numbers are 1-based source lines, and the expected firstLine values and #line
// directives below are counted from them, so adding or removing a line here shifts those. Odd
// spacing, a tab, \r\n endings and a last line without a newline are part of the input.
const char* const library =
    "float shared_helper() { return 1.0; }\n"             // 1
    "#pragma function plate vertex\n"                     // 2
    "void main() {}\n"                                    // 3
    "#pragma optimize(on)\n"                              // 4
    "  #pragma   function   environment\tfragment  \r\n"  // 5
    "void main() { }\r\n"                                 // 6
    "#pragma function last vertex\n"                      // 7
    " #pragma constant-slots 2 0\n"                       // 8
    "#pragma constant-slots 2\n"                          // 9
    "void main() {}";                                     // 10, no newline

TEST(ShaderSource, SplitsThePreludeAndTheSectionsWithTheirLines) {
  const auto parsed = parseShaderLibrary(library, "Water.glsl");
  EXPECT_EQ(parsed.prelude, "float shared_helper() { return 1.0; }\n");
  // An ASSERT, because the loop below indexes three functions and must not run past a shorter
  // list.
  ASSERT_EQ(parsed.functions.size(), 3u);
  struct Expected {
    const char* name;
    ShaderStage stage;
    int firstLine;
    const char* text;
    unsigned constantSlots;
  };
  const Expected expected[] = {
      {"plate", ShaderStage::vertex, 3, "void main() {}\n#pragma optimize(on)\n", 0},
      {"environment", ShaderStage::fragment, 6, "void main() { }\r\n", 0},
      {"last", ShaderStage::vertex, 8, "\n\nvoid main() {}", 0b101},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(parsed.functions[i].name, expected[i].name);
    EXPECT_EQ(parsed.functions[i].stage, expected[i].stage) << expected[i].name;
    EXPECT_EQ(parsed.functions[i].firstLine, expected[i].firstLine) << expected[i].name;
    EXPECT_EQ(parsed.functions[i].text, expected[i].text) << expected[i].name;
    EXPECT_EQ(parsed.functions[i].constantSlots, expected[i].constantSlots) << expected[i].name;
  }
  // Compares addresses: the lookup returns a reference into the parsed library, not a copy.
  EXPECT_EQ(&parsed.function("environment"), &parsed.functions[1]);
}

TEST(ShaderSource, RejectsMalformedAndRepeatedPragmas) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"x\n#pragma function lonely\n",
       "Water.glsl:2: expected `#pragma function <name> <vertex|fragment>`"},
      {"#pragma function a geometry\n",
       "Water.glsl:1: expected `#pragma function <name> <vertex|fragment>`"},
      {"#pragma function a vertex extra\n",
       "Water.glsl:1: expected `#pragma function <name> <vertex|fragment>`"},
      {"#pragma function a vertex\n#pragma function a fragment\n",
       "Water.glsl:2: function \"a\" is defined twice"},
      {"#pragma constant-slots 1\n", "Water.glsl:1: `#pragma constant-slots` outside a function"},
      {"#pragma function a vertex\n#pragma constant-slots\n",
       "Water.glsl:2: expected `#pragma constant-slots <slot>…`"},
      {"#pragma function a vertex\n#pragma constant-slots 1 4\n",
       "Water.glsl:2: constant slot \"4\" is not 0–3"},
      {"#pragma function a vertex\n#pragma constant-slots 1,2\n",
       "Water.glsl:2: constant slot \"1,2\" is not 0–3"},
  };
  for (const Case& test : cases) {
    try {
      parseShaderLibrary(test.text, "Water.glsl");
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << test.text;
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), test.message);
    }
  }
}

TEST(ShaderSource, MissingFunctionsAndFilesThrow) {
  const auto parsed = parseShaderLibrary(library, "Water.glsl");
  try {
    parsed.function("sprayVertex");
    ADD_FAILURE();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "shader library has no function named \"sprayVertex\"");
  }
  try {
    readShaderLibrary("/nonexistent/Water.glsl");
    ADD_FAILURE();
  } catch (const Error& error) {
    // The part after the path is the system's own text for a missing file, so the path must really
    // not exist.
    EXPECT_STREQ(error.what(), "无法读取文件 /nonexistent/Water.glsl: No such file or directory");
  }
}

TEST(ShaderSource, EachStageIsVersionDefineBindingsPreludeAndSectionWithLineDirectives) {
  const auto parsed = parseShaderLibrary(library, "Water.glsl");
  const std::string vertex = gl::stageSource(parsed, parsed.function("plate"));
  const std::string fragment = gl::stageSource(parsed, parsed.function("environment"));

  // rfind with position 0 can match only at the start, so this is a prefix check. GLSL wants
  // #version before everything but comments and white space, hence the define comes second.
  EXPECT_EQ(vertex.rfind("#version 430 core\n#define XIMO_VERTEX 1\n", 0), 0u);
  EXPECT_EQ(fragment.rfind("#version 430 core\n#define XIMO_FRAGMENT 1\n", 0), 0u);
  // The prelude is numbered from 1 and the section from plate's firstLine, 3, so compiler messages
  // point at lines of the library file even though generated declarations precede both.
  const std::string tail =
      "#line 1\nfloat shared_helper() { return 1.0; }\n#line 3\n"
      "void main() {}\n#pragma optimize(on)\n";
  // A source shorter than the tail makes the unsigned difference wrap, and substr then throws,
  // which also fails the test.
  EXPECT_EQ(vertex.substr(vertex.size() - tail.size()), tail);

  // Vertex slot 3 sits at binding 3 and fragment slot 0 at binding 4: both stages share one set of
  // storage buffer bindings, so their slots must not overlap.
  EXPECT_NE(vertex.find("layout(std430, binding = 3) readonly buffer XimoVertexSlot3"),
            std::string::npos);
  EXPECT_NE(vertex.find("uniform uint ximoVertexSlotBase[4];"), std::string::npos);
  EXPECT_EQ(vertex.find("sampler2D"), std::string::npos);
  EXPECT_NE(fragment.find("layout(std430, binding = 4) readonly buffer XimoFragmentSlot0"),
            std::string::npos);
  EXPECT_NE(fragment.find("layout(binding = 1) uniform sampler2D ximoTexture1;"),
            std::string::npos);
  // Both stages must offer the same accessor signatures, so that prelude code calling them can
  // compile in either one.
  for (const char* accessor :
       {"uint slotWord(int slot, uint word)", "float slotFloat(int slot, uint word)",
        "vec4 slotVec4(int slot, uint index)"}) {
    EXPECT_NE(vertex.find(accessor), std::string::npos) << accessor;
    EXPECT_NE(fragment.find(accessor), std::string::npos) << accessor;
  }
}

}  // namespace
}  // namespace ximo::gpu
