// The GL backend's texture loader (JPEG and PNG files).
#pragma once

#include <memory>

#include "gpu/Gpu.h"
#include "gpu/gl/GlResources.h"

namespace ximo::gpu::gl {

class GlTextureLoader final : public TextureLoader {
 public:
  explicit GlTextureLoader(std::shared_ptr<Context> context) : context_(std::move(context)) {}
  // Throws Error for a missing or undecodable file, or one too large for a texture.
  std::shared_ptr<Texture> newTexture(const std::filesystem::path& file,
                                      const TextureLoaderOptions& options) override;

 private:
  std::shared_ptr<Context> context_;
};

}  // namespace ximo::gpu::gl
