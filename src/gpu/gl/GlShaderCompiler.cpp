// Composing each function's GLSL with the binding prelude, and compiling and linking programs.
#include "gpu/gl/GlShaderCompiler.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gpu/Gpu.h"
#include "gpu/gl/Gl.h"
#include "gpu/gl/GlContext.h"

namespace ximo::gpu::gl {

namespace {

// The declarations and accessors of one stage's slots. `Stage` is "Vertex" or "Fragment", the
// first binding 0 or 4; bit s of `constantSlots` makes slot s a uniform block.
std::string slotPrelude(std::string_view stage, int firstBinding, unsigned constantSlots) {
  const std::string base = "ximo" + std::string(stage) + "SlotBase";
  std::string text;
  for (int slot = 0; slot < bufferSlotCount; ++slot) {
    const auto n = std::to_string(slot);
    const auto binding = std::to_string(firstBinding + slot);
    if (constantSlots & (1u << slot)) {
      // std140 pads each element of a plain uint array to 16 bytes; uvec4 elements hold four words
      // each and keep the data tightly packed, as the storage blocks have it.
      text += "layout(std140, binding = " + binding + ") uniform Ximo" + std::string(stage) +
              "Constant" + n + " { uvec4 words[" + std::to_string(constantSlotBytes / 16) +
              "]; } ximoConstant" + n + ";\n";
    } else {
      text += "layout(std430, binding = " + binding + ") readonly buffer Ximo" +
              std::string(stage) + "Slot" + n + " { uint words[]; } ximoSlot" + n + ";\n";
    }
  }
  text += "uniform uint " + base + "[" + std::to_string(bufferSlotCount) + "];\n";
  text += "uint slotWord(int slot, uint word) {\n  switch (slot) {\n";
  // Each slot is a separately named block that cannot be picked by number, so the accessor
  // switches over the slots. The stage's base offset is added here, which lets sections count
  // words from the slot's own start.
  for (int slot = 0; slot < bufferSlotCount; ++slot) {
    const auto n = std::to_string(slot);
    const std::string at = base + "[" + n + "] + word";
    text += "    case " + n + ": ";
    // The word index splits into a uvec4 and a component: base 5 and word 6 give at = 11, so
    // words[2][3].
    text += constantSlots & (1u << slot) ? "{ uint at = " + at + "; return ximoConstant" + n +
                                               ".words[at >> 2u][at & 3u]; }\n"
                                         : "return ximoSlot" + n + ".words[" + at + "];\n";
  }
  // A slot number without a case reads as 0.
  text += "  }\n  return 0u;\n}\n";
  text +=
      "float slotFloat(int slot, uint word) { return uintBitsToFloat(slotWord(slot, word)); }\n"
      "vec4 slotVec4(int slot, uint index) {\n"
      "  uint word = 4u * index;\n"
      "  return vec4(slotFloat(slot, word), slotFloat(slot, word + 1u),\n"
      "              slotFloat(slot, word + 2u), slotFloat(slot, word + 3u));\n"
      "}\n";
  return text;
}

// The driver's log cut to its first message, so that an error stays one line; how many lines
// followed is said after it.
std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL reports length 0 when there is no log, so at least one byte is kept. The reported length
  // counts the closing null but `written` does not, so the resize below drops it.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  GLsizei written = 0;
  program ? glGetProgramInfoLog(object, length, &written, log.data())
          : glGetShaderInfoLog(object, length, &written, log.data());
  log.resize(static_cast<std::size_t>(std::max(written, 0)));
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < log.size();) {
    // Without a further line break find_first_of returns npos, which the minimum turns into the
    // end of the log. A "\r\n" pair yields an empty line in between, which the blank check drops.
    const std::size_t end = std::min(log.find_first_of("\r\n", start), log.size());
    std::string line = log.substr(start, end - start);
    std::erase(line, '\0');
    if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(std::move(line));
    start = end + 1;
  }
  if (lines.empty()) return "(no log)";
  if (lines.size() == 1) return lines.front();
  // Blank lines are not counted: three lines with text give the first one and "(2 more lines)".
  return lines.front() + " (" + std::to_string(lines.size() - 1) + " more lines)";
}

// Returns a shader object that the caller has to delete. On failure it deletes the shader itself
// before throwing, so the caller has nothing to free.
GLuint compile(const Context& context, StageFunction stage) {
  const ShaderFunctionSource& function = stage.function;
  const std::string source = stageSource(stage.library, function);
  const GLuint shader =
      glCreateShader(function.stage == ShaderStage::vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (!compiled) {
    // The log must be fetched before the shader that holds it is deleted.
    const std::string log = infoLog(shader, false);
    glDeleteShader(shader);
    throw Error(std::string(stageName(function.stage)) + " function \"" + function.name + "\" of " +
                stage.library.file + " does not compile: " + log);
  }
  context.label(GL_SHADER, shader, function.name);
  return shader;
}

}  // namespace

std::string stageSource(const ShaderLibrarySource& library, const ShaderFunctionSource& function) {
  const bool vertex = function.stage == ShaderStage::vertex;
  // GLSL wants #version ahead of everything else, and names declared before use, so the slot
  // accessors and samplers come before the library's code.
  std::string source = "#version 430 core\n";
  source += vertex ? "#define XIMO_VERTEX 1\n" : "#define XIMO_FRAGMENT 1\n";
  source += slotPrelude(vertex ? "Vertex" : "Fragment", vertex ? 0 : firstFragmentBinding,
                        function.constantSlots);
  // The loop condition includes the stage, so a vertex function gets no samplers.
  for (int unit = 0; !vertex && unit < textureSlotCount; ++unit) {
    const auto n = std::to_string(unit);
    source += "layout(binding = " + n + ") uniform sampler2D ximoTexture" + n + ";\n";
  }
  source += "#line 1\n";
  source += library.prelude;
  // A directive needs a line of its own; if the prelude lacked a final line break, the next #line
  // would be glued to its last line.
  if (!library.prelude.empty() && library.prelude.back() != '\n') source += '\n';
  source += "#line " + std::to_string(function.firstLine) + "\n";
  source += function.text;
  return source;
}

// The returned program belongs to the caller. On every failure thrown here, the shaders and the
// program made so far are deleted first.
LinkedProgram linkProgram(const Context& context, StageFunction vertex, StageFunction fragment,
                          const std::string& label) {
  const GLuint vertexShader = compile(context, vertex);
  GLuint fragmentShader = 0;
  // Shader names are plain integers with no destructor, so a failing fragment compile must free
  // the vertex shader by hand before the exception goes on.
  try {
    fragmentShader = compile(context, fragment);
  } catch (...) {
    glDeleteShader(vertexShader);
    throw;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertexShader);
  glAttachShader(program, fragmentShader);
  glLinkProgram(program);
  // A linked program keeps its executable without its shaders. Deleting a shader that is still
  // attached would only mark it, so they are detached first; doing it before the status check
  // covers success and failure alike.
  glDetachShader(program, vertexShader);
  glDetachShader(program, fragmentShader);
  glDeleteShader(vertexShader);
  glDeleteShader(fragmentShader);

  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    const std::string log = infoLog(program, true);
    glDeleteProgram(program);
    throw Error("pipeline \"" + label + "\" (vertex \"" + vertex.function.name + "\", fragment \"" +
                fragment.function.name + "\") does not link: " + log);
  }
  context.label(GL_PROGRAM, program, label);
  // glGetUniformLocation gives -1 for an array that the linker dropped as unused. The masks are
  // the same ones stageSource declared the blocks from, so the offsets chosen per draw match each
  // slot's kind of block.
  return {.program = program,
          .vertexSlotBase = glGetUniformLocation(program, "ximoVertexSlotBase"),
          .fragmentSlotBase = glGetUniformLocation(program, "ximoFragmentSlotBase"),
          .vertexConstantSlots = vertex.function.constantSlots,
          .fragmentConstantSlots = fragment.function.constantSlots};
}

}  // namespace ximo::gpu::gl
