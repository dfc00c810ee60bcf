// The encoder argument rules shared by the backends.
#include "gpu/EncoderRules.h"

namespace ximo::gpu {

namespace {

// Turns the arguments of an encoder call into nothing or a message that names the call and, where
// it helps, the offending value. Each check stops at the first broken rule, and later tests lean
// on earlier ones, such as a null test before a dereference or a sign test before a cast. The
// checks keep no state, and whether an object belongs to the backend is not decided here.
std::string slotText(int slot) {
  return " slot " + std::to_string(slot);
}

// The upper bound is exclusive: with count 4, slot 4 gives "setVertexBuffer: slot 4 is not in
// 0…3".
Problem checkSlot(const char* call, int slot, int count) {
  if (slot >= 0 && slot < count) return std::nullopt;
  return std::string(call) + ":" + slotText(slot) + " is not in 0…" + std::to_string(count - 1);
}

}  // namespace

std::size_t indexSize(IndexType type) {
  return type == IndexType::uint16 ? 2 : 4;
}

Problem checkRenderPass(const RenderPassDescriptor& descriptor) {
  const auto& color = descriptor.color.texture;
  if (!color) return "render pass: no colour texture";
  if (color->format() != PixelFormat::bgra8Unorm)
    return "render pass: colour texture is not bgra8Unorm";
  const auto& depth = descriptor.depth.texture;
  // A pass without depth is valid, and the tests below need the texture.
  if (!depth) return std::nullopt;
  if (depth->format() != PixelFormat::depth32Float)
    return "render pass: depth texture is not depth32Float";
  if (depth->width() != color->width() || depth->height() != color->height()) {
    return "render pass: colour and depth textures differ in size";
  }
  return std::nullopt;
}

// Dereferences the colour texture untested, so checkRenderPass must have accepted the descriptor
// first.
AttachmentFormats attachmentFormats(const RenderPassDescriptor& descriptor) {
  const auto& depth = descriptor.depth.texture;
  return {.color = descriptor.color.texture->format(),
          .depth = depth ? depth->format() : PixelFormat::invalid};
}

Problem checkPipelineFormats(const RenderPipelineState& pipeline, const AttachmentFormats& pass) {
  const AttachmentFormats formats = pipeline.formats();
  if (formats == pass) return std::nullopt;
  const auto name = [](PixelFormat format) -> std::string {
    switch (format) {
      case PixelFormat::bgra8Unorm:
        return "bgra8Unorm";
      case PixelFormat::depth32Float:
        return "depth32Float";
      case PixelFormat::invalid:
        break;
    }
    return "none";
  };
  // When both formats differ, only the colour is named. A depth32Float pipeline in a pass without
  // depth, colours equal, reads "is for depth depth32Float, the pass has none".
  const bool color = formats.color != pass.color;
  return "setRenderPipelineState: pipeline " + pipeline.label() + " is for " +
         (color ? "colour " + name(formats.color) : "depth " + name(formats.depth)) +
         ", the pass has " + name(color ? pass.color : pass.depth);
}

Problem checkBytes(const char* call, std::size_t length, int slot) {
  if (auto problem = checkSlot(call, slot, bufferSlotCount)) return problem;
  // Exactly maxInlineBytes still passes: 4096 is accepted, 4097 is not.
  if (length > maxInlineBytes) {
    return std::string(call) + ": " + std::to_string(length) + " bytes exceed the " +
           std::to_string(maxInlineBytes) + "-byte inline limit";
  }
  return std::nullopt;
}

Problem checkBuffer(const char* call, const Buffer* buffer, std::size_t offset, int slot) {
  if (auto problem = checkSlot(call, slot, bufferSlotCount)) return problem;
  // Comes after the slot test, so even unbinding needs a valid slot.
  if (!buffer) return std::nullopt;
  if (offset % 4 != 0)
    return std::string(call) + ": offset " + std::to_string(offset) + " is not a multiple of 4";
  // An offset equal to the length is accepted, though no bytes remain behind it.
  if (offset > buffer->length()) {
    return std::string(call) + ": offset " + std::to_string(offset) + " is past the buffer's end";
  }
  return std::nullopt;
}

Problem checkTextureSlot(int slot) {
  return checkSlot("setFragmentTexture", slot, textureSlotCount);
}

Problem checkDraw(int vertexStart, int vertexCount, int instanceCount) {
  if (vertexStart < 0 || vertexCount < 0 || instanceCount < 0)
    return "drawPrimitives: negative count";
  return std::nullopt;
}

Problem checkIndexedDraw(int indexCount, IndexType type, const Buffer* buffer, std::size_t offset,
                         int instanceCount) {
  if (!buffer) return "drawIndexedPrimitives: no index buffer";
  // Negative counts must be gone before the cast below, which would turn them into huge unsigned
  // values.
  if (indexCount < 0 || instanceCount < 0) return "drawIndexedPrimitives: negative count";
  const std::size_t size = indexSize(type);
  // Offset 6 is fine for uint16 indices but not for uint32.
  if (offset % size != 0) {
    return "drawIndexedPrimitives: offset " + std::to_string(offset) +
           " is not a multiple of the index size";
  }
  const std::size_t length = buffer->length();
  // Testing the offset first keeps the unsigned subtraction from wrapping, and dividing the
  // remaining bytes avoids a product that could overflow. With length 100, offset 40 and uint32
  // indices, 60 / 4 = 15, so 15 indices pass and 16 do not.
  if (offset > length || static_cast<std::size_t>(indexCount) > (length - offset) / size) {
    return "drawIndexedPrimitives: " + std::to_string(indexCount) +
           " indices run past the end of the index buffer";
  }
  return std::nullopt;
}

}  // namespace ximo::gpu
