// The GPU layer: a small Metal-shaped interface that the renderer draws through. Backends live
// beside it (gl/ on OpenGL, recording/ writes every call as a line of text for tests).
//
// Failure convention: factories that the renderer turns into its own message return an empty
// pointer; operations whose failure carries the backend's own message (a missing file, an
// undecodable image, a missing shader function, a compile error) throw gpu::Error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace ximo::gpu {

// An error reported by the backend, passed on unchanged to whoever shows it.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PixelFormat { invalid, bgra8Unorm, depth32Float };
enum class StorageMode { shared, private_ };  // shared: readable by the CPU
enum class LoadAction { dontCare, load, clear };
enum class StoreAction { dontCare, store };
enum class PrimitiveType { triangle };
enum class IndexType { uint16, uint32 };
enum class CompareFunction { always, less };
enum class BlendFactor { zero, one, sourceAlpha, oneMinusSourceAlpha };

// Texture usage bits.
enum TextureUsage : std::uint32_t {
  textureUsageShaderRead = 1,
  textureUsageRenderTarget = 4,
};

// Bytes copied inline into the command stream per slot and call.
inline constexpr std::size_t maxInlineBytes = 4096;

class Buffer {
 public:
  virtual ~Buffer() = default;
  virtual std::size_t length() const = 0;
};

struct TextureDescriptor {
  PixelFormat format = PixelFormat::bgra8Unorm;
  int width = 1;
  int height = 1;
  bool mipmapped = false;
  std::uint32_t usage = textureUsageShaderRead;
  StorageMode storage = StorageMode::shared;
  std::string label;
};

class Texture {
 public:
  virtual ~Texture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual PixelFormat format() const = 0;
  // Copies a region of mip level 0 into `bytes`, rows top to bottom, BGRA order for bgra8Unorm.
  // Only for textures in shared storage, after the work that wrote them has completed.
  virtual void getBytes(void* bytes, std::size_t bytesPerRow, int x, int y, int width,
                        int height) const = 0;
};

struct BlendState {
  bool enabled = false;
  BlendFactor sourceRGB = BlendFactor::one;
  BlendFactor destinationRGB = BlendFactor::zero;
  BlendFactor sourceAlpha = BlendFactor::one;
  BlendFactor destinationAlpha = BlendFactor::zero;
};

class Function {
 public:
  virtual ~Function() = default;
  virtual const std::string& name() const = 0;
};

class Library {
 public:
  virtual ~Library() = default;
  // Throws Error when the library has no function of that name.
  virtual std::shared_ptr<Function> makeFunction(const std::string& name) = 0;
};

// The pixel formats of a pass's attachments: colour attachment 0 and the depth attachment
// (invalid: the pass has none).
struct AttachmentFormats {
  PixelFormat color = PixelFormat::bgra8Unorm;
  PixelFormat depth = PixelFormat::invalid;
  bool operator==(const AttachmentFormats&) const = default;
};

struct RenderPipelineDescriptor {
  std::string label;
  std::shared_ptr<Function> vertexFunction;
  std::shared_ptr<Function> fragmentFunction;
  BlendState blend;
  AttachmentFormats formats;  // of every pass the pipeline draws in
};

class RenderPipelineState {
 public:
  virtual ~RenderPipelineState() = default;
  virtual const std::string& label() const = 0;
  virtual AttachmentFormats formats() const = 0;
};

struct DepthStencilDescriptor {
  CompareFunction compare = CompareFunction::always;
  bool depthWriteEnabled = false;
  std::string label;
};

class DepthStencilState {
 public:
  virtual ~DepthStencilState() = default;
};

struct ClearColor {
  double red = 0, green = 0, blue = 0, alpha = 1;
};

struct ColorAttachment {
  std::shared_ptr<Texture> texture;
  LoadAction load = LoadAction::dontCare;
  StoreAction store = StoreAction::store;
  ClearColor clearColor;
};

struct DepthAttachment {
  std::shared_ptr<Texture> texture;
  LoadAction load = LoadAction::dontCare;
  StoreAction store = StoreAction::dontCare;
  double clearDepth = 1.0;
};

struct RenderPassDescriptor {
  ColorAttachment color;  // attachment 0
  DepthAttachment depth;
};

class RenderCommandEncoder {
 public:
  virtual ~RenderCommandEncoder() = default;
  virtual void setRenderPipelineState(const std::shared_ptr<RenderPipelineState>& pipeline) = 0;
  // Null turns depth testing and writing off.
  virtual void setDepthStencilState(const std::shared_ptr<DepthStencilState>& state) = 0;
  // Copied at once; at most maxInlineBytes.
  virtual void setVertexBytes(const void* bytes, std::size_t length, int slot) = 0;
  virtual void setFragmentBytes(const void* bytes, std::size_t length, int slot) = 0;
  // `offset` needs only be a multiple of 4.
  virtual void setVertexBuffer(const std::shared_ptr<Buffer>& buffer, std::size_t offset,
                               int slot) = 0;
  virtual void setFragmentTexture(const std::shared_ptr<Texture>& texture, int slot) = 0;
  virtual void drawPrimitives(PrimitiveType type, int vertexStart, int vertexCount,
                              int instanceCount = 1) = 0;
  virtual void drawIndexedPrimitives(PrimitiveType type, int indexCount, IndexType indexType,
                                     const std::shared_ptr<Buffer>& indexBuffer,
                                     std::size_t indexBufferOffset, int instanceCount = 1) = 0;
  virtual void endEncoding() = 0;
};

// Something a frame is drawn into and then shown (the window canvas's picture).
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual std::shared_ptr<Texture> texture() = 0;
  // Shows the texture; called by the command buffer once its work has been executed.
  virtual void present() = 0;
};

class CommandBuffer {
 public:
  enum class Status { notCommitted, committed, completed, error };
  using CompletedHandler = std::function<void(CommandBuffer&)>;

  virtual ~CommandBuffer() = default;
  // Empty when no encoder can be made for the pass.
  virtual std::shared_ptr<RenderCommandEncoder> makeRenderCommandEncoder(
      const RenderPassDescriptor& descriptor) = 0;
  virtual void presentDrawable(const std::shared_ptr<Drawable>& drawable) = 0;
  // Handlers run on the thread that drives the device (polled, never blocking a frame), once the
  // GPU times are known.
  virtual void addCompletedHandler(CompletedHandler handler) = 0;
  virtual void commit() = 0;
  // Blocks until the work has completed and the completion handlers have run.
  virtual void waitUntilCompleted() = 0;
  virtual Status status() const = 0;
  // GPU start and end of the work, seconds on one clock; 0 until known.
  virtual double gpuStartTime() const = 0;
  virtual double gpuEndTime() const = 0;
  // The backend's error when status() is error.
  virtual std::optional<std::string> error() const = 0;
};

class CommandQueue {
 public:
  virtual ~CommandQueue() = default;
  // Empty when no command buffer can be made.
  virtual std::shared_ptr<CommandBuffer> makeCommandBuffer() = 0;
};

struct TextureLoaderOptions {
  bool sRGB = false;          // false: linear format, sampling returns the stored values
  bool originTopLeft = true;  // row 0 of the image is row 0 of the texture
  bool generateMipmaps = true;
};

class TextureLoader {
 public:
  virtual ~TextureLoader() = default;
  // Throws Error for a missing or undecodable file.
  virtual std::shared_ptr<Texture> newTexture(const std::filesystem::path& file,
                                              const TextureLoaderOptions& options) = 0;
};

class Device {
 public:
  virtual ~Device() = default;
  virtual std::string name() const = 0;
  virtual std::shared_ptr<CommandQueue> makeCommandQueue() = 0;
  // Empty when the buffer cannot be made. Shared storage, filled from `bytes`.
  virtual std::shared_ptr<Buffer> makeBuffer(const void* bytes, std::size_t length,
                                             const std::string& label = {}) = 0;
  // Empty when the texture cannot be made.
  virtual std::shared_ptr<Texture> makeTexture(const TextureDescriptor& descriptor) = 0;
  // Empty when the state cannot be made.
  virtual std::shared_ptr<DepthStencilState> makeDepthStencilState(
      const DepthStencilDescriptor& descriptor) = 0;
  // Throws Error with the backend's message (for example the compile or link log).
  virtual std::shared_ptr<RenderPipelineState> makeRenderPipelineState(
      const RenderPipelineDescriptor& descriptor) = 0;
  // Throws Error for a missing or unreadable library file.
  virtual std::shared_ptr<Library> makeLibrary(const std::filesystem::path& file) = 0;
  virtual std::shared_ptr<TextureLoader> makeTextureLoader() = 0;
};

}  // namespace ximo::gpu
