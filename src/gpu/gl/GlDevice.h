// The GL implementation of gpu::Device, made by the two device entry points in GlBackend.h.
#pragma once

#include <memory>

#include "gpu/Gpu.h"
#include "gpu/gl/GlContext.h"

namespace ximo::gpu::gl {

// A device on an initialised context.
std::shared_ptr<Device> makeGlDevice(std::shared_ptr<Context> context);

}  // namespace ximo::gpu::gl
