// The recording backend: the GPU interface without a GPU, for tests. Every encoder call, present
// and commit becomes one line of text in a log shared by everything the device makes, and inline
// calls keep a copy of their bytes. Objects are named in the log by their labels. Shader libraries
// are parsed and images' headers read exactly as the GL backend does, so missing functions and
// undecodable files fail the same way.
//
// Lines: "renderPass color=<label> load=clear clearColor=0.01,0.04,0.04,1 depth=<label>
// load=clear clearDepth=1", "setPipeline fin", "setDepthStencil depth" / "setDepthStencil none",
// "setVertexBytes slot=0 bytes=64", "setFragmentBytes slot=1 bytes=1536",
// "setVertexBuffer slot=1 buffer=crawl.bin offset=60", "setFragmentTexture slot=0
// texture=habitat.jpg" / "texture=none", "drawPrimitives type=triangle start=0 count=6
// instances=1", "drawIndexed count=4704 type=u16 buffer=tetra shell indices offset=0
// instances=10", "endEncoding", "present", "commit", "waitUntilCompleted", and
// "error <message>" for a call that breaks the encoder rules (the call is then not recorded and
// the command buffer completes with status error).
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gpu/Gpu.h"

namespace ximo::gpu::recording {

struct Entry {
  std::string line;
  std::vector<std::byte> bytes;  // what setVertexBytes / setFragmentBytes copied
};

class Log {
 public:
  void add(std::string line, std::vector<std::byte> bytes = {});
  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<std::string> lines() const;
  void clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

// What a test hook can make fail: the next factory call of that kind answers nothing.
enum class Failure {
  commandQueue,
  commandBuffer,
  renderCommandEncoder,
  buffer,
  texture,
  depthStencilState,
};

// When committed command buffers complete and run their handlers.
enum class Completion {
  atCommit,  // inside commit()
  onPoll,    // in pollCompleted() or waitUntilCompleted()
};

struct RecorderState;

class RecordingDevice final : public Device {
 public:
  RecordingDevice();
  ~RecordingDevice() override;

  // The log of everything made from this device.
  Log& log();
  // The next call of that kind fails after `skip` more calls of that kind have succeeded.
  void failNext(Failure failure, int skip = 0);
  void setCompletion(Completion completion);
  // GPU start and end times given to every command buffer committed from now on (0 and 0 at
  // first).
  void setGpuTimes(double start, double end);
  // Completes the command buffers committed so far (with Completion::onPoll); answers how many.
  int pollCompleted();

  std::string name() const override { return "recording"; }
  std::shared_ptr<CommandQueue> makeCommandQueue() override;
  std::shared_ptr<Buffer> makeBuffer(const void* bytes, std::size_t length,
                                     const std::string& label) override;
  std::shared_ptr<Texture> makeTexture(const TextureDescriptor& descriptor) override;
  std::shared_ptr<DepthStencilState> makeDepthStencilState(
      const DepthStencilDescriptor& descriptor) override;
  std::shared_ptr<RenderPipelineState> makeRenderPipelineState(
      const RenderPipelineDescriptor& descriptor) override;
  std::shared_ptr<Library> makeLibrary(const std::filesystem::path& file) override;
  std::shared_ptr<TextureLoader> makeTextureLoader() override;

 private:
  std::shared_ptr<RecorderState> state_;
};

// A buffer of this backend keeps its bytes, so tests can read what was uploaded.
class RecordingBuffer final : public Buffer {
 public:
  RecordingBuffer(std::string label, std::vector<std::byte> contents)
      : label_(std::move(label)), contents_(std::move(contents)) {}
  std::size_t length() const override { return contents_.size(); }
  const std::string& label() const { return label_; }
  const std::vector<std::byte>& contents() const { return contents_; }

 private:
  std::string label_;
  std::vector<std::byte> contents_;
};

}  // namespace ximo::gpu::recording
