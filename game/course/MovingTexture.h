#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {
class MeshRenderer;
}

namespace ll::game {

// Scrolls its surface's texture (booster arrows) by a fixed step every frame, so the scrolling
// speed follows the frame rate.
class MovingTexture : public Behaviour {
 public:
  MovingTexture() { drawingOnly = true; }

  Vector2 moveDirection{0.0f, 0.0f};  // texture offset per frame, tiles (1 = one full repeat)
  Ref<MeshRenderer> rendererer;       // the object's own, looked up at scene start

  void Start() override;
  void Update() override;
};

}  // namespace ll::game
