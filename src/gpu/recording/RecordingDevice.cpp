// The recording backend's objects: each encoder call, once the checked encoder has passed it, is
// written to the log; command buffers complete at commit or when polled, with the GPU times the
// test chose.
#include "gpu/recording/RecordingDevice.h"

#include <cstring>
#include <map>
#include <sstream>

#include "gpu/CheckedCommandBuffer.h"
#include "gpu/ImageFile.h"
#include "gpu/ShaderLibrary.h"

namespace ximo::gpu::recording {

// Stands in for a GPU by turning calls into log lines. The device, its queues and their command
// buffers share one state object holding the log, the planned failures, the completion mode and
// the GPU times. A queue makes command buffers, a command buffer opens passes, and each pass's
// encoder writes to the shared log after checking that the objects it is given belong to this
// backend. On commit a command buffer either completes at once or joins the pending list, which a
// poll or a wait empties.
class RecordingCommandBuffer;

// Held by shared pointer from the device, queues and command buffers, so those objects can go on
// logging after the device is gone.
struct RecorderState {
  Log log;
  std::map<Failure, int> failures;  // kind → successful calls before the failing one
  Completion completion = Completion::atCommit;
  double gpuStart = 0, gpuEnd = 0;
  // In commit order; the list keeps a committed buffer alive until it completes, even if the
  // caller has dropped it.
  std::deque<std::shared_ptr<RecordingCommandBuffer>> pending;

  // True when this call of the kind is the one to fail.
  bool fails(Failure failure) {
    const auto found = failures.find(failure);
    if (found == failures.end()) return false;
    // The count is compared before it drops. With a skip of 2, the first call sees 2, the second
    // sees 1, and the third sees 0, fails and removes the entry, so the fourth succeeds again.
    if (found->second-- > 0) return false;
    failures.erase(found);
    return true;
  }
};

namespace {

// Largest width or height makeTexture accepts: 16384 passes, 16385 answers null.
constexpr int largestTexture = 16384;

// Keeps an object without a label distinct from "none", which the overloads below use when there
// is no object of this backend.
std::string nameOf(const std::string& label) {
  return label.empty() ? "(unlabelled)" : label;
}

class RecordingTexture final : public Texture {
 public:
  explicit RecordingTexture(const TextureDescriptor& descriptor) : descriptor_(descriptor) {}
  int width() const override { return descriptor_.width; }
  int height() const override { return descriptor_.height; }
  PixelFormat format() const override { return descriptor_.format; }
  // Nothing is drawn, so every pixel reads as zero.
  void getBytes(void* bytes, std::size_t bytesPerRow, int, int, int width,
                int height) const override {
    // Clears only the pixels of each row and leaves any padding alone: width 2 with 16 bytes per
    // row clears bytes 0 to 7, then 16 to 23. The width test keeps a negative width from becoming
    // a huge unsigned length.
    for (int row = 0; row < height && width > 0; ++row) {
      std::memset(static_cast<char*>(bytes) + static_cast<std::size_t>(row) * bytesPerRow, 0,
                  static_cast<std::size_t>(width) * 4);
    }
  }
  const TextureDescriptor& descriptor() const { return descriptor_; }

 private:
  TextureDescriptor descriptor_;
};

// The cast gives null both for an empty pointer and for another backend's texture, so both read
// "none"; encodeFragmentTexture rejects the second case before it gets here.
std::string nameOf(const std::shared_ptr<Texture>& texture) {
  const auto* recorded = dynamic_cast<const RecordingTexture*>(texture.get());
  return recorded ? nameOf(recorded->descriptor().label) : "none";
}

std::string nameOf(const Buffer* buffer) {
  const auto* recorded = dynamic_cast<const RecordingBuffer*>(buffer);
  return recorded ? nameOf(recorded->label()) : "none";
}

class RecordingDepthStencilState final : public DepthStencilState {
 public:
  explicit RecordingDepthStencilState(std::string label) : label_(std::move(label)) {}
  const std::string& label() const { return label_; }

 private:
  std::string label_;
};

// Keeps only the label and formats; the shader functions are looked at in makeRenderPipelineState
// and not stored.
class RecordingPipeline final : public RenderPipelineState {
 public:
  RecordingPipeline(std::string label, AttachmentFormats formats)
      : label_(std::move(label)), formats_(formats) {}
  const std::string& label() const override { return label_; }
  AttachmentFormats formats() const override { return formats_; }

 private:
  std::string label_;
  AttachmentFormats formats_;
};

class RecordingTextureLoader final : public TextureLoader {
 public:
  std::shared_ptr<Texture> newTexture(const std::filesystem::path& file,
                                      const TextureLoaderOptions& options) override {
    // Only the size is needed, since the texture holds no pixels. For the same reason the sRGB and
    // origin options have no effect here.
    const ImageSize size = probeImageFile(file);
    return std::make_shared<RecordingTexture>(TextureDescriptor{
        .format = PixelFormat::bgra8Unorm,
        .width = size.width,
        .height = size.height,
        .mipmapped = options.generateMipmaps,
        .usage = textureUsageShaderRead,
        .storage = StorageMode::shared,
        .label = file.filename().string(),
    });
  }
};

}  // namespace

// Has to be owned by a shared pointer, because opening a pass, waiting and deferred completion all
// hand out shared pointers to itself.
class RecordingCommandBuffer final : public CheckedCommandBuffer {
 public:
  explicit RecordingCommandBuffer(std::shared_ptr<RecorderState> state)
      : state_(std::move(state)) {}

  void waitUntilCompleted() override {
    state_->log.add("waitUntilCompleted");
    // The wait is logged even when there is nothing to wait for: a buffer not yet committed or
    // already completed stops here.
    if (status() != Status::committed) return;
    // Taken off the list first, so that a later poll neither completes nor counts this buffer
    // again.
    std::erase(state_->pending, self());
    complete();
  }

  // Both times read 0 until completion, although submit has already stored them.
  double gpuStartTime() const override { return status() == Status::committed ? 0 : gpuStart_; }
  double gpuEndTime() const override { return status() == Status::committed ? 0 : gpuEnd_; }

  using CheckedCommandBuffer::complete;
  Log& log() { return state_->log; }

 private:
  std::shared_ptr<RenderCommandEncoder> beginPass(const RenderPassDescriptor& descriptor) override;

  void submit() override {
    state_->log.add("commit");
    presentDrawables();
    // Copied at commit and before completion, so the times are in place when the buffer completes,
    // and a later setGpuTimes does not alter a buffer still pending.
    gpuStart_ = state_->gpuStart;
    gpuEnd_ = state_->gpuEnd;
    if (state_->completion == Completion::atCommit) {
      complete();
    } else {
      state_->pending.push_back(self());
    }
  }

  void drawableAdded() override { state_->log.add("present"); }
  void problemReported(const std::string& problem) override { state_->log.add("error " + problem); }

  std::shared_ptr<RecordingCommandBuffer> self() {
    return std::static_pointer_cast<RecordingCommandBuffer>(shared_from_this());
  }

  std::shared_ptr<RecorderState> state_;
  double gpuStart_ = 0, gpuEnd_ = 0;
};

namespace {

// The bool methods test the object's type before logging, so a call answered with false leaves no
// line of its own.
class RecordingEncoder final : public CheckedEncoder {
 public:
  RecordingEncoder(std::shared_ptr<RecordingCommandBuffer> commandBuffer,
                   const RenderPassDescriptor& pass)
      : CheckedEncoder(commandBuffer, pass), log_(commandBuffer->log()) {}

 private:
  bool encodePipeline(const std::shared_ptr<RenderPipelineState>& pipeline) override {
    const auto* recorded = dynamic_cast<const RecordingPipeline*>(pipeline.get());
    // A null pipeline is refused too, unlike a null depth-stencil state, which is logged as
    // "none".
    if (!recorded) return false;
    log_.add("setPipeline " + nameOf(recorded->label()));
    return true;
  }

  bool encodeDepthStencil(const std::shared_ptr<DepthStencilState>& state) override {
    const auto* recorded = dynamic_cast<const RecordingDepthStencilState*>(state.get());
    if (state && !recorded) return false;
    log_.add("setDepthStencil " + (recorded ? nameOf(recorded->label()) : std::string("none")));
    return true;
  }

  void encodeBytes(const char* call, bool, const void* bytes, std::size_t length,
                   int slot) override {
    // Copied so that the log still shows the bytes of this call after the caller reuses its
    // memory. The length test avoids handing memcpy a pointer that may be null when there are no
    // bytes.
    std::vector<std::byte> copy(length);
    if (length > 0) std::memcpy(copy.data(), bytes, length);
    log_.add(
        std::string(call) + " slot=" + std::to_string(slot) + " bytes=" + std::to_string(length),
        std::move(copy));
  }

  bool encodeVertexBuffer(const std::shared_ptr<Buffer>& buffer, std::size_t offset,
                          int slot) override {
    // Null is allowed and logged as "none"; a buffer of another backend is refused.
    if (buffer && !dynamic_cast<const RecordingBuffer*>(buffer.get())) return false;
    log_.add("setVertexBuffer slot=" + std::to_string(slot) + " buffer=" + nameOf(buffer.get()) +
             " offset=" + std::to_string(offset));
    return true;
  }

  bool encodeFragmentTexture(const std::shared_ptr<Texture>& texture, int slot) override {
    if (texture && !dynamic_cast<const RecordingTexture*>(texture.get())) return false;
    log_.add("setFragmentTexture slot=" + std::to_string(slot) + " texture=" + nameOf(texture));
    return true;
  }

  void encodeDraw(int vertexStart, int vertexCount, int instanceCount) override {
    log_.add("drawPrimitives type=triangle start=" + std::to_string(vertexStart) + " count=" +
             std::to_string(vertexCount) + " instances=" + std::to_string(instanceCount));
  }

  bool encodeIndexedDraw(int indexCount, IndexType indexType,
                         const std::shared_ptr<Buffer>& indexBuffer, std::size_t indexBufferOffset,
                         int instanceCount) override {
    // Here null is refused as well, since an indexed draw cannot do without its indices.
    if (!dynamic_cast<const RecordingBuffer*>(indexBuffer.get())) return false;
    log_.add("drawIndexed count=" + std::to_string(indexCount) +
             " type=" + (indexType == IndexType::uint16 ? "u16" : "u32") + " buffer=" +
             nameOf(indexBuffer.get()) + " offset=" + std::to_string(indexBufferOffset) +
             " instances=" + std::to_string(instanceCount));
    return true;
  }

  void encodeEnd() override { log_.add("endEncoding"); }

  Log& log_;  // the device's, kept alive by the command buffer
};

// Builds the log line for a pass. Without a depth texture it ends at "depth=none"; the clear
// colour is printed whatever the load action is.
std::string passLine(const RenderPassDescriptor& descriptor) {
  const auto load = [](LoadAction action) {
    return action == LoadAction::clear ? "clear" : action == LoadAction::load ? "load" : "dontCare";
  };
  const ClearColor& c = descriptor.color.clearColor;
  // Stream formatting keeps numbers short: 0.01 prints as "0.01", where std::to_string would give
  // "0.010000".
  std::ostringstream text;
  text << "renderPass color=" << nameOf(descriptor.color.texture)
       << " load=" << load(descriptor.color.load) << " clearColor=" << c.red << ',' << c.green
       << ',' << c.blue << ',' << c.alpha << " depth=" << nameOf(descriptor.depth.texture);
  if (descriptor.depth.texture) {
    text << " load=" << load(descriptor.depth.load)
         << " clearDepth=" << descriptor.depth.clearDepth;
  }
  return text.str();
}

// False for no texture, for another backend's texture, and for one made without render target
// usage.
bool renderTarget(const std::shared_ptr<Texture>& texture) {
  const auto* recorded = dynamic_cast<const RecordingTexture*>(texture.get());
  return recorded && (recorded->descriptor().usage & textureUsageRenderTarget);
}

class RecordingQueue final : public CommandQueue {
 public:
  explicit RecordingQueue(std::shared_ptr<RecorderState> state) : state_(std::move(state)) {}
  std::shared_ptr<CommandBuffer> makeCommandBuffer() override {
    if (state_->fails(Failure::commandBuffer)) return nullptr;
    return std::make_shared<RecordingCommandBuffer>(state_);
  }

 private:
  std::shared_ptr<RecorderState> state_;
};

}  // namespace

std::shared_ptr<RenderCommandEncoder> RecordingCommandBuffer::beginPass(
    const RenderPassDescriptor& descriptor) {
  // A colour target is required and depth is optional. Both are tested before the planned failure,
  // so a refused descriptor does not use up a skip.
  if (!renderTarget(descriptor.color.texture)) return nullptr;
  if (descriptor.depth.texture && !renderTarget(descriptor.depth.texture)) return nullptr;
  if (state_->fails(Failure::renderCommandEncoder)) return nullptr;
  // Logged only once nothing can refuse the pass, so a refused one leaves no pass line.
  state_->log.add(passLine(descriptor));
  return std::make_shared<RecordingEncoder>(self(), descriptor);
}

void Log::add(std::string line, std::vector<std::byte> bytes) {
  entries_.push_back({std::move(line), std::move(bytes)});
}

// Returns copies of the text, which stay valid after the log is cleared or grows.
std::vector<std::string> Log::lines() const {
  std::vector<std::string> result;
  result.reserve(entries_.size());
  for (const auto& entry : entries_) result.push_back(entry.line);
  return result;
}

RecordingDevice::RecordingDevice() : state_(std::make_shared<RecorderState>()) {}
RecordingDevice::~RecordingDevice() = default;

Log& RecordingDevice::log() {
  return state_->log;
}

// A second call for the same kind replaces the count still left rather than adding to it.
void RecordingDevice::failNext(Failure failure, int skip) {
  state_->failures[failure] = skip;
}

// Applies to later commits; buffers already pending stay so until a poll or a wait.
void RecordingDevice::setCompletion(Completion completion) {
  state_->completion = completion;
}

void RecordingDevice::setGpuTimes(double start, double end) {
  state_->gpuStart = start;
  state_->gpuEnd = end;
}

int RecordingDevice::pollCompleted() {
  // The list is moved out before anything completes, so a commit made during completion joins a
  // fresh list instead of disturbing this loop. Such a buffer is left for the next poll and not
  // counted in this one.
  auto pending = std::move(state_->pending);
  state_->pending.clear();
  for (const auto& commandBuffer : pending) commandBuffer->complete();
  return static_cast<int>(pending.size());
}

std::shared_ptr<CommandQueue> RecordingDevice::makeCommandQueue() {
  if (state_->fails(Failure::commandQueue)) return nullptr;
  return std::make_shared<RecordingQueue>(state_);
}

std::shared_ptr<Buffer> RecordingDevice::makeBuffer(const void* bytes, std::size_t length,
                                                    const std::string& label) {
  // An empty request is refused before the planned failure is consulted, so it does not use up a
  // skip.
  if (length == 0 || state_->fails(Failure::buffer)) return nullptr;
  // The vector starts zeroed, so a null source gives a buffer of the asked length filled with
  // zeros.
  std::vector<std::byte> contents(length);
  if (bytes) std::memcpy(contents.data(), bytes, length);
  return std::make_shared<RecordingBuffer>(label, std::move(contents));
}

std::shared_ptr<Texture> RecordingDevice::makeTexture(const TextureDescriptor& descriptor) {
  // The planned failure comes last, so a descriptor refused for its format or size leaves the skip
  // count alone.
  if (descriptor.format == PixelFormat::invalid || descriptor.width < 1 || descriptor.height < 1 ||
      descriptor.width > largestTexture || descriptor.height > largestTexture ||
      state_->fails(Failure::texture)) {
    return nullptr;
  }
  return std::make_shared<RecordingTexture>(descriptor);
}

std::shared_ptr<DepthStencilState> RecordingDevice::makeDepthStencilState(
    const DepthStencilDescriptor& descriptor) {
  if (state_->fails(Failure::depthStencilState)) return nullptr;
  return std::make_shared<RecordingDepthStencilState>(descriptor.label);
}

std::shared_ptr<RenderPipelineState> RecordingDevice::makeRenderPipelineState(
    const RenderPipelineDescriptor& descriptor) {
  // The results are dropped: the two calls are made for their checks on the functions. No planned
  // failure exists for pipelines.
  pipelineFunction(descriptor.vertexFunction, ShaderStage::vertex, descriptor.label);
  pipelineFunction(descriptor.fragmentFunction, ShaderStage::fragment, descriptor.label);
  return std::make_shared<RecordingPipeline>(descriptor.label, descriptor.formats);
}

std::shared_ptr<Library> RecordingDevice::makeLibrary(const std::filesystem::path& file) {
  return std::make_shared<SourceLibrary>(readShaderLibrary(file));
}

// The loader takes no share of the state, so its textures neither meet nor use up a planned
// texture failure.
std::shared_ptr<TextureLoader> RecordingDevice::makeTextureLoader() {
  return std::make_shared<RecordingTextureLoader>();
}

}  // namespace ximo::gpu::recording
