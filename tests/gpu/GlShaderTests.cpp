// Shader libraries on the GL device: missing functions and files, compile errors that carry the
// driver's first message with the library file's own line numbers, link errors (each error in
// one line), functions of the wrong stage.
#include "GlTestSupport.h"

namespace ximo::gpu::testing {
namespace {

// These tests check the text of the errors that library loading, function lookup and pipeline
// creation throw. The failing step runs inside failure, which returns the caught Error's text, or
// "(no error)" when nothing is thrown, so a missing throw shows up as a plain mismatch. Other
// setup calls stay outside it, so an error raised too early fails the test instead of being taken
// for the expected one. Exceptions of types other than Error pass through to the test framework.
std::string failure(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

TEST_F(GlTest, LookingUpAMissingFunctionThrowsItsName) {
  const auto functions = library();
  EXPECT_EQ(failure([&] { functions->makeFunction("dropFragment"); }),
            "shader library has no function named \"dropFragment\"");
  // A failed lookup must leave the library usable, so a name that exists is looked up afterwards.
  EXPECT_TRUE(functions->makeFunction("rect"));
}

TEST_F(GlTest, AMissingLibraryFileThrowsThePlatformsMessage) {
  const auto message = failure([&] { device_->makeLibrary(directory_.path() / "Water.glsl"); });
  // Only a part of the text is compared, which leaves room for the path or other context around
  // the system's message.
  EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
}

TEST_F(GlTest, ACompileErrorCarriesTheFunctionAndTheFirstMessageAtTheFilesLineInOneLine) {
  // Line 7 of the file holds the first mistake, line 8 another.
  const std::string text =
      "vec4 fromPrelude() { return vec4(1.0); }\n"  // 1
      "#pragma function fine vertex\n"              // 2
      "void main() { gl_Position = fromPrelude(); }\n"
      "#pragma function broken fragment\n"  // 4
      "layout(location = 0) out vec4 result;\n"
      "void main() {\n"
      "  result = undeclared;\n"  // 7
      "  result += alsoUndeclared * notDeclaredEither;\n"
      "}\n";
  const auto functions = library(text);
  // Both lookups stand outside failure, so makeFunction must accept the broken source. The mistake
  // may surface only when the pipeline is made.
  const auto descriptor = pipelineOf("broken pipeline", functions->makeFunction("fine"),
                                     functions->makeFunction("broken"));
  const auto message = failure([&] { device_->makeRenderPipelineState(descriptor); });
  EXPECT_NE(message.find("fragment function \"broken\""), std::string::npos) << message;
  EXPECT_NE(message.find("undeclared"), std::string::npos) << message;
  // Mesa writes "0:7(12): error", other drivers "0(7) : error".
  EXPECT_TRUE(message.find("0:7(") != std::string::npos ||
              message.find("0(7)") != std::string::npos)
      << message;
  // The source holds two mistakes and a driver may log several lines. Searching for either break
  // character shows that the message was cut down to one line.
  EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
}

TEST_F(GlTest, ALinkErrorCarriesThePipelineAndTheLog) {
  const std::string text =
      "#pragma function plain vertex\n"
      "void main() { gl_Position = vec4(0.0); }\n"
      "#pragma function needsInput fragment\n"
      "layout(location = 3) in vec4 neverWritten;\n"
      "layout(location = 0) out vec4 result;\n"
      "void main() { result = neverWritten; }\n";
  const auto functions = library(text);
  // Each stage compiles by itself here. The fragment stage reads an input at location 3 that the
  // vertex stage never writes, which can only be noticed when the two are linked.
  const auto descriptor = pipelineOf("unlinked", functions->makeFunction("plain"),
                                     functions->makeFunction("needsInput"));
  const auto message = failure([&] { device_->makeRenderPipelineState(descriptor); });
  EXPECT_NE(message.find("pipeline \"unlinked\""), std::string::npos) << message;
  EXPECT_NE(message.find("does not link"), std::string::npos) << message;
  EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
}

TEST_F(GlTest, FunctionsMustServeTheirStage) {
  const auto functions = library();
  // Both functions are in the wrong place, yet the expected message names only "colour", so the
  // vertex stage has to be checked first.
  const auto swapped =
      pipelineOf("swapped", functions->makeFunction("colour"), functions->makeFunction("rect"));
  EXPECT_EQ(failure([&] { device_->makeRenderPipelineState(swapped); }),
            "pipeline \"swapped\": \"colour\" is not a vertex function");
  const auto missing = pipelineOf("half", functions->makeFunction("rect"), nullptr);
  EXPECT_EQ(failure([&] { device_->makeRenderPipelineState(missing); }),
            "pipeline \"half\" has no fragment function");
}

}  // namespace
}  // namespace ximo::gpu::testing
