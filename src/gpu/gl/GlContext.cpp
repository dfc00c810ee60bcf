// The GL device's shared state: context checks and limits, debug output, staging, and the polling
// of command buffers whose timestamp queries are outstanding.
#include "gpu/gl/GlContext.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "gpu/gl/GlBlit.h"
#include "gpu/gl/GlCommandBuffer.h"
#include "gpu/gl/GlShaderCompiler.h"

namespace ximo::gpu::gl {

namespace {

// Slot blocks (storage or uniform) the binding contract declares per stage, and bindings in all.
constexpr GLint slotBlocksPerStage = 4;
// Both stages share one range of bindings: 2 stages × 4 blocks = 8.
constexpr GLint slotBindings = 8;
// The debug sink keeps this many messages between two takeErrors().
constexpr std::size_t keptMessages = 8;
// A command buffer whose queries are never seen available (made in a context that is never
// current again) is completed without times after this many polls.
constexpr int patiencePolls = 240;

// Called by the driver with the sink as user pointer. The text is copied because the driver's
// string is only valid during the call; a negative length means it is null-terminated. Once the
// sink is full, further messages are dropped, so the earliest are kept.
void APIENTRY collectDebugMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei length,
                                  const GLchar* message, const void* user) {
  if (type != GL_DEBUG_TYPE_ERROR) return;
  auto* sink = static_cast<DebugSink*>(const_cast<void*>(user));
  if (sink->errors.size() >= keptMessages) return;
  sink->errors.emplace_back(message, length >= 0 ? static_cast<std::size_t>(length)
                                                 : std::char_traits<char>::length(message));
}

// A name the driver does not know leaves the value at 0, which fails the minimum checks in
// initialize() instead of passing with garbage.
GLint integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

}  // namespace

// All checks come before the first object is made, so a refused context has nothing to delete and
// its names stay 0. The final clearErrors() drops errors that the queries themselves may have
// raised.
bool Context::initialize() {
  const auto* version = glGetString(GL_VERSION);
  if (!version) return false;  // no context is current
  const GLint major = integer(GL_MAJOR_VERSION), minor = integer(GL_MINOR_VERSION);
  if (major < 4 || (major == 4 && minor < 3)) return false;
  if (!(integer(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT)) return false;
  if (integer(GL_MAX_VERTEX_SHADER_STORAGE_BLOCKS) < slotBlocksPerStage ||
      integer(GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS) < slotBlocksPerStage ||
      integer(GL_MAX_COMBINED_SHADER_STORAGE_BLOCKS) < slotBindings ||
      integer(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS) < slotBindings ||
      integer(GL_MAX_VERTEX_UNIFORM_BLOCKS) < slotBlocksPerStage ||
      integer(GL_MAX_FRAGMENT_UNIFORM_BLOCKS) < slotBlocksPerStage ||
      integer(GL_MAX_UNIFORM_BUFFER_BINDINGS) < slotBindings ||
      integer(GL_MAX_UNIFORM_BLOCK_SIZE) < static_cast<GLint>(constantSlotBytes)) {
    return false;
  }

  const auto* renderer = glGetString(GL_RENDERER);
  renderer_ = renderer ? reinterpret_cast<const char*>(renderer) : "OpenGL";
  limits_.maxTextureSize = integer(GL_MAX_TEXTURE_SIZE);
  limits_.maxLabelLength = integer(GL_MAX_LABEL_LENGTH);
  GLint timestampBits = 0;
  glGetQueryiv(GL_TIMESTAMP, GL_QUERY_COUNTER_BITS, &timestampBits);
  limits_.timestamps = timestampBits > 0;
  // At least 4, since slot offsets are later divided by 4 to give word offsets and stageInline()
  // divides by this value.
  limits_.uniformAlignment =
      static_cast<std::size_t>(std::max(integer(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT), 4));
  for (GLint i = 0, count = integer(GL_NUM_EXTENSIONS); i < count; ++i) {
    const auto* name = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
    if (name && std::string_view(reinterpret_cast<const char*>(name)) == "GL_MESA_pack_invert") {
      limits_.packInvert = true;
    }
  }

  if (integer(GL_CONTEXT_FLAGS) & GL_CONTEXT_FLAG_DEBUG_BIT) {
    debugSink_ = std::make_unique<DebugSink>();
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous output runs the callback inside the GL call that caused it, on the same thread:
    // the sink needs no lock, and takeErrors() finds the messages of all calls before it.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(collectDebugMessage, debugSink_.get());
  }

  const std::vector<unsigned char> zeros(constantSlotBytes);
  glGenBuffers(1, &emptyBuffer_);
  glBindBuffer(GL_COPY_WRITE_BUFFER, emptyBuffer_);
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(zeros.size()), zeros.data(),
               GL_STATIC_DRAW);
  // A generated name becomes a buffer object only when first bound, so labelling has to follow the
  // bind.
  label(GL_BUFFER, emptyBuffer_, "empty slot");
  glGenBuffers(1, &stagingBuffer_);
  glBindBuffer(GL_COPY_WRITE_BUFFER, stagingBuffer_);
  // Gives the buffer some storage, so that it can be bound even by a commit without inline bytes;
  // stage() replaces it.
  glBufferData(GL_COPY_WRITE_BUFFER, 16, zeros.data(), GL_STREAM_DRAW);
  label(GL_BUFFER, stagingBuffer_, "inline bytes");
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  clearErrors();
  return true;
}

void Context::destroyObjects() {
  // Outstanding command buffers go first, while the context can still read their queries.
  finishAll();
  if (blitProgram_) glDeleteProgram(blitProgram_);
  glDeleteBuffers(1, &stagingBuffer_);
  glDeleteBuffers(1, &emptyBuffer_);
  blitProgram_ = stagingBuffer_ = emptyBuffer_ = 0;
  if (debugSink_) {
    // The driver holds a raw pointer to the sink, so the callback is removed before the sink is
    // freed.
    glDebugMessageCallback(nullptr, nullptr);
    debugSink_.reset();
  }
}

GLuint Context::blitProgram() {
  // 0 means not linked yet, so a link that answers 0 is tried again on the next call.
  if (blitProgram_ == 0) blitProgram_ = linkBlitProgram(*this);
  return blitProgram_;
}

void Context::label(GLenum identifier, GLuint name, const std::string& text) const {
  if (text.empty() || name == 0) return;
  // GL requires the length to be below its limit: a limit of 256 allows 255 characters.
  const auto length = std::min<std::size_t>(text.size(), std::max(limits_.maxLabelLength - 1, 0));
  glObjectLabel(identifier, name, static_cast<GLsizei>(length), text.data());
}

void Context::clearErrors() {
  // GL can hold several error flags and returns one per call, hence the loop.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (debugSink_) debugSink_->errors.clear();
}

std::optional<std::string> Context::takeErrors() {
  std::string messages;
  if (debugSink_) {
    for (const auto& message : debugSink_->errors) {
      if (!messages.empty()) messages += "; ";
      messages += message;
    }
    debugSink_->errors.clear();
  }
  // The flags are drained even when debug messages already tell the story, or they would surface
  // later. Without a sink each code is listed, as in "GL error 0x0502; GL error 0x0505"; with an
  // empty sink only the first is.
  for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
    if (!debugSink_ || messages.empty()) {
      char text[32];
      std::snprintf(text, sizeof text, "GL error 0x%04X", code);
      if (!messages.empty()) messages += "; ";
      messages += text;
    }
  }
  if (messages.empty()) return std::nullopt;
  return messages;
}

GLuint Context::stage(const std::string& bytes) {
  if (!bytes.empty()) {
    glBindBuffer(GL_COPY_WRITE_BUFFER, stagingBuffer_);
    // Respecifying the whole store leaves draws already issued with the bytes they were given, so
    // no wait is needed between commits.
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  }
  return stagingBuffer_;
}

void Context::track(std::shared_ptr<GlCommandBuffer> commandBuffer) {
  inFlight_.push_back(std::move(commandBuffer));
}

void Context::poll() {
  if (polling_ || inFlight_.empty()) return;
  polling_ = true;
  const void* key = currentKey();
  std::vector<std::shared_ptr<GlCommandBuffer>> done;
  std::erase_if(inFlight_, [&](const std::shared_ptr<GlCommandBuffer>& commandBuffer) {
    // Query names belong to the context they were made in, so availability is asked only there.
    // Elsewhere polls are counted: 239 keep the buffer waiting, and the 240th completes it with
    // its times left at 0.
    if (commandBuffer->contextKey() == key) {
      if (!commandBuffer->resultsAvailable()) return false;
      commandBuffer->readTimes();
    } else if (++commandBuffer->foreignPolls < patiencePolls) {
      return false;
    }
    done.push_back(commandBuffer);
    return true;
  });
  polling_ = false;
  // Handlers run last: they may make and commit command buffers of their own.
  for (const auto& commandBuffer : done) commandBuffer->finish();
}

void Context::finishAll() {
  if (inFlight_.empty()) return;
  glFinish();
  const void* key = currentKey();
  // The list is emptied before any handler runs, so work that a handler commits is tracked in a
  // fresh list and left for a later poll. Buffers from another context finish without times.
  auto pending = std::move(inFlight_);
  inFlight_.clear();
  for (const auto& commandBuffer : pending) {
    if (commandBuffer->contextKey() == key) commandBuffer->readTimes();
    commandBuffer->finish();
  }
}

}  // namespace ximo::gpu::gl
