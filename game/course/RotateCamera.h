#pragma once
#include "engine/core/Component.h"

namespace ll::game {

// Turns its object slowly about its own vertical axis: one degree per second of game time.
class RotateCamera : public Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 1.0f;

  void Update() override;
};

}  // namespace ll::game
