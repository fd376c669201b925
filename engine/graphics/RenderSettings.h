#pragma once
#include "engine/core/MathTypes.h"
#include "engine/core/Scene.h"

namespace ll {

// Scene-wide look that belongs to no single object: the ambient light that fills the shadows.
// Fetch with `scene.GetOrAddSystem<RenderSettings>()`; the renderer reads the active scene's.
class RenderSettings final : public SceneSystem {
 public:
  explicit RenderSettings(Scene&) {}
  Color ambientLight{0.55f, 0.58f, 0.66f, 1.0f};  // added to every lit surface, 0..1 per channel
  void FixedStep(float) override {}
};

}  // namespace ll
