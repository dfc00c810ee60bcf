// The descriptor of a test pipeline from two functions, with no blending, for passes with the
// formats given (by default colour only).
#pragma once

#include <memory>
#include <string>

#include "gpu/Gpu.h"

namespace ximo::testing {

inline gpu::RenderPipelineDescriptor pipelineOf(const std::string& label,
                                                std::shared_ptr<gpu::Function> vertex,
                                                std::shared_ptr<gpu::Function> fragment,
                                                gpu::AttachmentFormats formats = {}) {
  return {.label = label,
          .vertexFunction = std::move(vertex),
          .fragmentFunction = std::move(fragment),
          .blend = {},
          .formats = formats};
}

}  // namespace ximo::testing
