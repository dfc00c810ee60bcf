// Back end: the frame pass's draws, one function each, in the order the frame encodes them — the
// scene's uniforms and surface field, the fish, the swimmer, the surface spray and the particles.
#include <algorithm>
#include <array>
#include <vector>

#include "render/FishDraws.h"
#include "render/TankRenderer.h"

namespace ximo {

// Encodes the parts of one frame into a single render encoder, whose bindings carry over from one
// function to the next. This one binds the uniforms to slot 0 of both stages and the surface field
// to fragment slot 1, so it has to run before draws that read them. The later functions put their
// own data in vertex slots from 1 up and leave slot 0 alone.
void TankRenderer::encodeScene(gpu::RenderCommandEncoder& encoder, const FrameRecords& frame) {
  encoder.setVertexBytes(&frame.uniforms, sizeof frame.uniforms, 0);
  encoder.setFragmentBytes(&frame.uniforms, sizeof frame.uniforms, 0);
  encoder.setFragmentBytes(frame.field.data(), frame.field.size_bytes(), 1);
}

void TankRenderer::encodeFish(gpu::RenderCommandEncoder& encoder, const FrameRecords& frame,
                              float dt) {
  // Every species' fish of this frame in one array, since the simulation's span lasts only until
  // its next call and both passes draw them all.
  struct Kept {
    // Fish are remembered by position, not by pointer, because frameFish_ may move its storage
    // while it grows.
    std::shared_ptr<gpu::Texture> texture;
    const FishShell* shell;
    std::size_t start, count;
  };
  std::vector<Kept> kept;
  frameFish_.clear();
  for (Species species : allSpecies) {
    const auto texture = fishTextures_.find(species);
    const auto shell = shells_.find(species);
    // A species without a texture or a shell is left out of the frame rather than treated as an
    // error.
    if (texture == fishTextures_.end() || shell == shells_.end()) continue;
    const float imageRatio = static_cast<float>(texture->second->width()) /
                             static_cast<float>(texture->second->height());
    const std::span<const FishInstance> fish =
        simulation_->instances(species, frame.aspect, imageRatio, dt);
    if (fish.empty()) continue;
    // The start is taken before the insert: after 5 fish of one species, the next species' 3 fish
    // get start 5 and count 3.
    kept.push_back({texture->second, &shell->second, frameFish_.size(), fish.size()});
    frameFish_.insert(frameFish_.end(), fish.begin(), fish.end());
  }
  // Spans are made only now that the array has its final size; they must stay valid until
  // encodeFishDraws returns.
  std::vector<FishDraw> draws;
  for (const Kept& species : kept) {
    draws.push_back(
        {species.texture, species.shell,
         std::span<const FishInstance>(frameFish_).subspan(species.start, species.count)});
  }
  encodeFishDraws(encoder, {fin_, depth_, depthTest_}, draws, frame.aspect, frame.width);
}

void TankRenderer::encodeSwimmer(gpu::RenderCommandEncoder& encoder) {
  encoder.setRenderPipelineState(skin_);
  encoder.setDepthStencilState(depth_);
  // One buffer holds the whole mesh file, so poses, colours and indices differ only in their
  // offset; the indices start at byte 16, right after the header.
  encoder.setVertexBuffer(mesh_, static_cast<std::size_t>(poseOffset_), 1);
  encoder.setVertexBuffer(mesh_, static_cast<std::size_t>(colorOffset_), 2);
  encoder.drawIndexedPrimitives(gpu::PrimitiveType::triangle, static_cast<int>(indexCount_),
                                gpu::IndexType::uint32, mesh_, 16, 1);
  // Spray and particles set no depth state themselves, so the swimmer's is cleared here.
  encoder.setDepthStencilState(nullptr);
}

void TankRenderer::encodeSpray(gpu::RenderCommandEncoder& encoder,
                               const std::shared_ptr<gpu::Texture>& backdrop,
                               std::size_t waveCount) {
  if (waveCount == 0) return;
  encoder.setRenderPipelineState(spray_);
  encoder.setFragmentTexture(backdrop, 0);
  encoder.setVertexBytes(waveCopy_.data(), waveCount * sizeof(Wave), 1);
  // Six vertices make two triangles, drawn once per wave record; waveCopy_ must hold at least
  // waveCount records.
  encoder.drawPrimitives(gpu::PrimitiveType::triangle, 0, 6, static_cast<int>(waveCount));
}

void TankRenderer::encodeParticles(gpu::RenderCommandEncoder& encoder, float aspect) {
  encoder.setRenderPipelineState(particle_);
  const std::span<const ParticleInstance> particles = simulation_->particles(aspect);
  // Particles go out in runs of at most particleBatch, each binding its own slice to slot 1. With
  // a batch of 100, 250 particles would make draws of 100, 100 and 50; with no particles the loop
  // draws nothing.
  for (std::size_t start = 0; start < particles.size(); start += particleBatch) {
    const std::size_t count = std::min(particleBatch, particles.size() - start);
    encoder.setVertexBytes(particles.data() + start, count * sizeof(ParticleInstance), 1);
    encoder.drawPrimitives(gpu::PrimitiveType::triangle, 0, 6, static_cast<int>(count));
  }
}

}  // namespace ximo
