// The argument rules every backend's encoder enforces, in one place so that the backends agree.
// Each check answers the broken rule as a message, or nothing when the call is valid.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "gpu/Gpu.h"

namespace ximo::gpu {

inline constexpr int bufferSlotCount = 4;   // vertex and fragment buffer slots 0…3
inline constexpr int textureSlotCount = 2;  // fragment texture slots 0…1

using Problem = std::optional<std::string>;

// A bgra8Unorm colour texture, and optionally a depth32Float texture of the same size.
Problem checkRenderPass(const RenderPassDescriptor& descriptor);
// The formats of a valid pass's attachments.
AttachmentFormats attachmentFormats(const RenderPassDescriptor& descriptor);
// A pipeline draws only in passes with the attachment formats it was made for.
Problem checkPipelineFormats(const RenderPipelineState& pipeline, const AttachmentFormats& pass);
Problem checkBytes(const char* call, std::size_t length, int slot);
// A null buffer unbinds the slot; otherwise the offset is a multiple of 4 inside the buffer.
Problem checkBuffer(const char* call, const Buffer* buffer, std::size_t offset, int slot);
Problem checkTextureSlot(int slot);
Problem checkDraw(int vertexStart, int vertexCount, int instanceCount);
// The indices lie inside the buffer, starting at a multiple of the index size.
Problem checkIndexedDraw(int indexCount, IndexType type, const Buffer* buffer, std::size_t offset,
                         int instanceCount);

std::size_t indexSize(IndexType type);

}  // namespace ximo::gpu
