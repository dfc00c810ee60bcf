// TankRenderer: construction in a fixed step order, and one frame as its steps. Front end:
// recordFrame turns the simulation into plain records (FrameRecords); the passes that encode them
// are the back end (TankPasses).
#include "render/TankRenderer.h"

#include <chrono>
#include <cstdlib>

#include "gpu/ImageFile.h"
#include "render/FishDetail.h"
#include "render/GpuRecords.h"
#include "render/SwimmerData.h"
#include "render/TankError.h"
#include "render/TankPipelines.h"

namespace ximo {

namespace {

// Builds the tank's GPU objects and its simulation once, then turns each frame into encoder calls.
// render resolves the habitat, lets the plate refresh its bake, opens the frame's pass and only
// then has recordFrame step the simulation. The records that come back, together with waveCopy_
// and the simulation itself, feed the draws after it, so recordFrame has to run before them. The
// habitat travels in two forms, a texture from backdropTexture and a number from backdropCode, and
// both must describe the same scene.
double steadyClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Backdrop code of the uniforms: 0 planted (and automatic), 1 stream, 2 reef.
float backdropCode(Habitat habitat) {
  // Must stay in step with backdropTexture, which hands out habitat_ for whatever is neither
  // stream nor reef, just as the break here ends in 0.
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

// The mesh has to be read before the hand table, because readStrokeData takes the frame count
// found in the mesh file; the table is then moved into the simulation. An empty `clock` is
// replaced by the steady clock. A throw part-way destroys the members built so far.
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

  // The block also covers WaterPlate's own three pipelines, so a gpu::Error from any of them gets
  // the same prefix. Picture loading stays outside and keeps its own messages.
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
  // Tests against the depth already written but adds none, so translucent rims hide behind solid
  // parts without hiding one another.
  depthTest_ = device_->makeDepthStencilState(
      {.compare = gpu::CompareFunction::less, .depthWriteEnabled = false, .label = "depth test"});
  if (!depthTest_) throw TankError(tankMessage::depthStateFailed);

  const std::shared_ptr<gpu::TextureLoader> loader = device_->makeTextureLoader();
  const gpu::TextureLoaderOptions options{
      .sRGB = false, .originTopLeft = true, .generateMipmaps = true};
  stream_ = loader->newTexture(resources.resource("stream.jpg"), options);
  habitat_ = loader->newTexture(resources.resource("habitat.jpg"), options);
  reef_ = loader->newTexture(resources.resource("reef.jpg"), options);

  for (Species species : allSpecies) {
    const std::filesystem::path picture =
        resources.resource(std::string(rawValue(species)) + ".png");
    // The picture is read twice: once by the loader for the GPU, once decoded below so that its
    // pixels can be examined on the CPU.
    fishTextures_.emplace(species, loader->newTexture(picture, options));
    // The shell leaves out the cells of the picture that hold nothing.
    const gpu::DecodedImage image = gpu::decodeImageFile(picture);
    shells_.emplace(species,
                    FishShell(*device_, species,
                              sheetCoverage(image.size.width, image.size.height, image.rgba)));
  }
  // XIMO_FISH_DETAIL=full draws every fish on the full grid, the picture coarse levels must match.
  if (const char* detail = std::getenv("XIMO_FISH_DETAIL");
      detail && detail == std::string("full")) {
    // Read once at construction, so changing the variable later has no effect on this renderer;
    // values other than exactly "full" keep the shells' own errors.
    for (auto& [species, shell] : shells_) shell.errors = fullGridOnly;
  }
}

void TankRenderer::render(gpu::CommandBuffer& commandBuffer,
                          const gpu::RenderPassDescriptor& descriptor, int width, int height,
                          float dt) {
  const Habitat habitat = store_.config().resolvedHabitat();
  const std::shared_ptr<gpu::Texture>& backdrop = backdropTexture(habitat);
  // A stale bake is redrawn in a pass of its own, and a command buffer takes one open encoder at a
  // time, so this must finish before the frame's encoder is made.
  plate_->prepare(commandBuffer, backdrop, backdropCode(habitat), width, height);
  const std::shared_ptr<gpu::RenderCommandEncoder> encoder =
      commandBuffer.makeRenderCommandEncoder(descriptor);
  // Leaving before recordFrame means a frame that cannot be encoded does not advance the
  // simulation.
  if (!encoder) return;
  const FrameRecords frame = recordFrame(habitat, width, height, dt);
  // Goes first because the plate's draw expects the scene uniforms and the surface field to be
  // bound on this encoder already.
  encodeScene(*encoder, frame);
  plate_->draw(*encoder, backdrop, frame.field, width, height);
  encodeFish(*encoder, frame, dt);
  if (frame.swimmer) encodeSwimmer(*encoder);
  encodeSpray(*encoder, backdrop, frame.waveCount);
  encodeParticles(*encoder, frame.aspect);
  encoder->endEncoding();
}

const std::shared_ptr<gpu::Texture>& TankRenderer::backdropTexture(Habitat habitat) const {
  return habitat == Habitat::stream ? stream_ : habitat == Habitat::reef ? reef_ : habitat_;
}

TankRenderer::FrameRecords TankRenderer::recordFrame(Habitat habitat, int width, int height,
                                                     float dt) {
  const Configuration& config = store_.config();
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  AquariumSimulation& simulation = *simulation_;
  // A paused tank shows the light and swimmer scale of its settings at once.
  const bool snapLight = store_.paused();
  // Runs while paused too, when draw passes a step of 0. The pose, time and waves read below all
  // belong to the moment after this step.
  simulation.tick(dt, config, aspect, snapLight);
  const SwimmerPose pose = simulation.pose(aspect);

  // Counts travel as floats beside the other values; a float holds whole numbers exactly up to 16
  // 777 216.
  const SceneUniforms uniforms{
      .env = {simulation.time(), simulation.night, aspect, static_cast<float>(width)},
      .swimmer = {pose.x, pose.y, pose.scale, pose.cosine},
      .stroke = {pose.sine, pose.phase, config.swimmer ? 1.0f : 0.0f,
                 static_cast<float>(vertexCount_)},
      .animation = {static_cast<float>(frames_), static_cast<float>(simulation.waves.size()),
                    backdropCode(habitat), 0},
  };
  // Bounded by the array, so the copy cannot run past its end. Entries from waveCount on may still
  // hold an earlier frame's waves, which is why encodeSpray is given the count.
  const std::size_t waveCount = std::min(simulation.waves.size(), waveCopy_.size());
  std::copy_n(simulation.waves.begin(), waveCount, waveCopy_.begin());
  return {.uniforms = uniforms,
          .field = simulation.surfaceField(),
          .aspect = aspect,
          .width = static_cast<float>(width),
          .waveCount = waveCount,
          .swimmer = config.swimmer};
}

}  // namespace ximo
