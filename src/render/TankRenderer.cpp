// TankRenderer: construction in a fixed step order, and the composition of one frame.
#include "render/TankRenderer.h"

#include <chrono>

#include "render/FishDetail.h"
#include "render/GpuRecords.h"
#include "render/SwimmerData.h"
#include "render/TankError.h"
#include "render/TankPipelines.h"

namespace ximo {

namespace {

double steadyClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Backdrop code of the uniforms: 0 planted (and automatic), 1 stream, 2 reef.
float backdropCode(Habitat habitat) {
  switch (habitat) {
    case Habitat::stream:
      return 1;
    case Habitat::reef:
      return 2;
    case Habitat::automatic:
    case Habitat::planted:
      break;
  }
  return 0;
}

}  // namespace

TankRenderer::TankRenderer(std::shared_ptr<gpu::Device> device, AquariumStore& store,
                           ResourceDirectory resources, MediaClock clock)
    : device_(std::move(device)),
      store_(store),
      clock_(clock ? std::move(clock) : MediaClock(steadyClockSeconds)) {
  queue_ = device_->makeCommandQueue();
  if (!queue_) throw TankError(tankMessage::commandQueueFailed);

  SwimmerMesh swimmer = readSwimmerMesh(resources.resource("crawl.bin"), *device_);
  mesh_ = std::move(swimmer.mesh);
  vertexCount_ = swimmer.vertexCount;
  indexCount_ = swimmer.indexCount;
  frames_ = swimmer.frames;
  colorOffset_ = swimmer.colorOffset;
  poseOffset_ = swimmer.poseOffset;

  HandTable hands = readStrokeData(resources.resource("hands.json"), frames_);
  simulation_ = std::make_unique<AquariumSimulation>(std::move(hands), store_.config());

  try {
    const std::shared_ptr<gpu::Library> library =
        device_->makeLibrary(resources.resource("Water.glsl"));
    const auto makePipeline = [&](TankPipelineName name) {
      return device_->makeRenderPipelineState(pipelineDescriptor(tankPipeline(name), *library));
    };
    plate_ = std::make_unique<WaterPlate>(device_, *library);
    fin_ = makePipeline(TankPipelineName::fin);
    skin_ = makePipeline(TankPipelineName::skin);
    particle_ = makePipeline(TankPipelineName::particle);
    spray_ = makePipeline(TankPipelineName::spray);
  } catch (const gpu::Error& error) {
    // The backend's detail is English; the sentence before it says what failed.
    throw gpu::Error(std::string("着色器库 Water.glsl 无法使用：") + error.what());
  }

  depth_ = device_->makeDepthStencilState(
      {.compare = gpu::CompareFunction::less, .depthWriteEnabled = true, .label = "depth"});
  if (!depth_) throw TankError(tankMessage::depthStateFailed);

  const std::shared_ptr<gpu::TextureLoader> loader = device_->makeTextureLoader();
  const gpu::TextureLoaderOptions options{
      .sRGB = false, .originTopLeft = true, .generateMipmaps = true};
  stream_ = loader->newTexture(resources.resource("stream.jpg"), options);
  habitat_ = loader->newTexture(resources.resource("habitat.jpg"), options);
  reef_ = loader->newTexture(resources.resource("reef.jpg"), options);

  const std::vector<std::uint16_t> detail = shellDetailIndices();
  detailIndices_ = device_->makeBuffer(detail.data(), detail.size() * sizeof(std::uint16_t),
                                       "shell detail indices");
  if (!detailIndices_) throw TankError(tankMessage::fishMeshFailed);
  for (Species species : allSpecies) {
    shells_.emplace(species, FishShell(*device_, species));
    fishTextures_.emplace(
        species,
        loader->newTexture(resources.resource(std::string(rawValue(species)) + ".png"), options));
  }
}

void TankRenderer::render(gpu::CommandBuffer& commandBuffer,
                          const gpu::RenderPassDescriptor& descriptor, int width, int height,
                          float dt) {
  const Configuration& config = store_.config();
  const Habitat habitat = config.resolvedHabitat();
  const std::shared_ptr<gpu::Texture>& backdrop = habitat == Habitat::stream ? stream_
                                                  : habitat == Habitat::reef ? reef_
                                                                             : habitat_;
  plate_->prepare(commandBuffer, backdrop, backdropCode(habitat), width, height);

  const std::shared_ptr<gpu::RenderCommandEncoder> encoder =
      commandBuffer.makeRenderCommandEncoder(descriptor);
  if (!encoder) return;

  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  AquariumSimulation& simulation = *simulation_;
  // A paused tank shows the light and swimmer scale of its settings at once.
  const bool snapLight = store_.paused();
  simulation.tick(dt, config, aspect, snapLight);
  const SwimmerPose pose = simulation.pose(aspect);

  const SceneUniforms uniforms{
      .env = {simulation.time(), simulation.night, aspect, static_cast<float>(width)},
      .swimmer = {pose.x, pose.y, pose.scale, pose.cosine},
      .stroke = {pose.sine, pose.phase, config.swimmer ? 1.0f : 0.0f,
                 static_cast<float>(vertexCount_)},
      .animation = {static_cast<float>(frames_), static_cast<float>(simulation.waves.size()),
                    backdropCode(habitat), 0},
  };
  encoder->setVertexBytes(&uniforms, sizeof uniforms, 0);
  encoder->setFragmentBytes(&uniforms, sizeof uniforms, 0);
  const std::size_t waveCount = std::min(simulation.waves.size(), waveCopy_.size());
  std::copy_n(simulation.waves.begin(), waveCount, waveCopy_.begin());

  const auto field = simulation.surfaceField();
  encoder->setFragmentBytes(field.data(), field.size_bytes(), 1);

  plate_->draw(*encoder, backdrop, field, width, height);

  for (Species species : allSpecies) {
    const auto texture = fishTextures_.find(species);
    const auto shell = shells_.find(species);
    if (texture == fishTextures_.end() || shell == shells_.end()) continue;
    const float imageRatio = static_cast<float>(texture->second->width()) /
                             static_cast<float>(texture->second->height());
    const std::span<const FishInstance> fish =
        simulation.instances(species, aspect, imageRatio, dt);
    if (fish.empty()) continue;
    encoder->setRenderPipelineState(fin_);
    encoder->setFragmentTexture(texture->second, 0);
    bool first = true;
    for (const ShellRun& run : shellRuns(fish, aspect, static_cast<float>(width))) {
      encoder->setVertexBytes(run.fish.data(), run.fish.size_bytes(), 1);
      if (first) {
        encoder->setDepthStencilState(depth_);
        encoder->setVertexBuffer(shell->second.vertices, 0, 2);
        first = false;
      }
      const ShellRange range = shellDetailRange(run.part);
      encoder->drawIndexedPrimitives(gpu::PrimitiveType::triangle, range.count,
                                     gpu::IndexType::uint16, detailIndices_, range.offset,
                                     static_cast<int>(run.fish.size()));
    }
  }
  encoder->setDepthStencilState(nullptr);

  if (config.swimmer) {
    encoder->setRenderPipelineState(skin_);
    encoder->setDepthStencilState(depth_);
    encoder->setVertexBuffer(mesh_, static_cast<std::size_t>(poseOffset_), 1);
    encoder->setVertexBuffer(mesh_, static_cast<std::size_t>(colorOffset_), 2);
    encoder->drawIndexedPrimitives(gpu::PrimitiveType::triangle, static_cast<int>(indexCount_),
                                   gpu::IndexType::uint32, mesh_, 16, 1);
    encoder->setDepthStencilState(nullptr);
  }

  if (waveCount > 0) {
    encoder->setRenderPipelineState(spray_);
    encoder->setFragmentTexture(backdrop, 0);
    encoder->setVertexBytes(waveCopy_.data(), waveCount * sizeof(Wave), 1);
    encoder->drawPrimitives(gpu::PrimitiveType::triangle, 0, 6, static_cast<int>(waveCount));
  }

  encoder->setRenderPipelineState(particle_);
  const std::span<const ParticleInstance> particles = simulation.particles(aspect);
  for (std::size_t start = 0; start < particles.size(); start += particleBatch) {
    const std::size_t count = std::min(particleBatch, particles.size() - start);
    encoder->setVertexBytes(particles.data() + start, count * sizeof(ParticleInstance), 1);
    encoder->drawPrimitives(gpu::PrimitiveType::triangle, 0, 6, static_cast<int>(count));
  }

  encoder->endEncoding();
}

}  // namespace ximo
