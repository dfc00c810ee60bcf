// What every object of one GL device shares: the context the objects live in, the buffers reused
// by every command buffer, the driver's error messages, and the command buffers whose GPU times are
// still outstanding (polled, never waited for, on the thread that drives the device).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gpu/gl/Gl.h"

namespace ximo::gpu::gl {

class GlCommandBuffer;

// GL_MESA_pack_invert's switch (not in the core header).
constexpr GLenum packInvertMesa = 0x8758;

struct GlLimits {
  int maxTextureSize = 0;
  int maxLabelLength = 0;
  bool timestamps = false;             // GL_TIMESTAMP queries have counter bits
  bool packInvert = false;             // GL_MESA_pack_invert: reads can return rows top down
  std::size_t uniformAlignment = 256;  // GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT
};

// Error messages from the debug callback.
struct DebugSink {
  std::vector<std::string> errors;
};

class Context {
 public:
  virtual ~Context() = default;
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Makes the device's context current if the device owns one; otherwise the caller's is.
  virtual void makeCurrent() = 0;
  // The identity of the context current on this thread.
  virtual const void* currentKey() const = 0;

  const GlLimits& limits() const { return limits_; }
  const std::string& renderer() const { return renderer_; }

  // Labels a GL object for debug output; empty labels are skipped, long ones shortened.
  void label(GLenum identifier, GLuint name, const std::string& text) const;
  // Forgets earlier GL errors, so that takeErrors() reports only what follows.
  void clearErrors();
  // The errors since clearErrors(): debug messages, or the glGetError code.
  std::optional<std::string> takeErrors();

  // Uploads one command buffer's inline bytes; answers the staging buffer.
  GLuint stage(const std::string& bytes);
  // A zero-filled buffer of `constantSlotBytes` bound to every slot a pass has not set.
  GLuint emptyBuffer() const { return emptyBuffer_; }
  // The program that draws a texture over a framebuffer, made on first use.
  GLuint blitProgram();

  // Command buffers wait here until their GPU times are known.
  void track(std::shared_ptr<GlCommandBuffer> commandBuffer);
  // Completes every tracked command buffer whose results are available in the current context.
  void poll();
  // Waits for the GPU and completes everything tracked.
  void finishAll();

 protected:
  Context() = default;
  // Reads the version and limits of the current context and makes the shared objects. False when
  // the context is not OpenGL 4.3+ core or lacks what the backend needs.
  bool initialize();
  // Deletes the shared objects; the context must be current.
  void destroyObjects();

 private:
  GlLimits limits_;
  std::string renderer_;
  std::unique_ptr<DebugSink> debugSink_;  // set in debug contexts
  GLuint stagingBuffer_ = 0;
  GLuint emptyBuffer_ = 0;
  GLuint blitProgram_ = 0;
  std::vector<std::shared_ptr<GlCommandBuffer>> inFlight_;
  bool polling_ = false;
};

}  // namespace ximo::gpu::gl
