// Back end (GPU objects and encoding).
// What the renderer needs of the view it draws into: the pass and drawable of the current frame,
// and — only for the tank canvas — the frame rate and the render scale that the cost check tunes.
#pragma once

#include <memory>
#include <optional>

#include "gpu/Gpu.h"

namespace ximo {

// The tank canvas as the cost check sees it. Held weakly while a measurement is pending.
class ScalableCanvas {
 public:
  virtual ~ScalableCanvas() = default;
  virtual int preferredFramesPerSecond() const = 0;
  virtual double renderScale() const = 0;
  // Every assignment recomputes the drawable size.
  virtual void setRenderScale(double scale) = 0;
};

class RenderView {
 public:
  virtual ~RenderView() = default;
  // Colour attachment 0 is the drawable's texture, the depth attachment the view's depth texture;
  // both clear. Empty when there is nothing to draw into.
  virtual std::optional<gpu::RenderPassDescriptor> currentRenderPassDescriptor() = 0;
  virtual std::shared_ptr<gpu::Drawable> currentDrawable() = 0;
  // The tank canvas behind this view; empty for any other view (which then gets no cost check).
  virtual std::weak_ptr<ScalableCanvas> tankCanvas() { return {}; }
};

}  // namespace ximo
