#pragma once
#include "engine/core/MathTypes.h"

namespace ll::game {

// The designers' values of the racers, in one place. A race feels quick and fair when a jump
// off a platform edge clears a 4-unit gap, a wall of 3.5 units and up is climbed rather than
// hopped, and rivals steer hard enough in the air to reach a landing off their line. How fast each
// level's rivals run is the field's (RivalField), not these values'.
struct RacerTuning {
  // Runner and rivals alike.
  float forwardMoveSpeed = 7.0f;            // units/s
  float upMoveSpeed = 3.5f;                 // units/s, climbing lift
  float raycastMaxDistance = 0.55f;         // units, front and side sensing rays
  float jumpStrength = 8.5f;                // N·s on a 1 kg body: the take-off speed in units/s
  float obstaclesJumpStrength = 6.0f;       // N·s, hurdle jump and the hop at the top of a climb
  float rotationSmoothing = 0.2f;           // share of the way to the target facing per step
  float mass = 1.0f;                        // kg
  float capsuleRadius = 0.3f;               // units
  float capsuleHeight = 1.6f;               // units, caps included
  Vector3 lowerSensor{0.0f, -0.62f, 0.2f};  // units from the racer's centre, ahead of the feet
  Vector3 upperSensor{0.0f, 0.6f, 0.2f};    // units, at head height
  // Runner only.
  float strafeSpeed = 5.5f;  // units/s at full stick
  // Rivals only.
  float rivalForwardMoveSpeed = 6.8f;    // units/s, a rival outside a level's field (RivalField)
  float smoothTranslation = 8.0f;        // gain of mid-air steering: at 5 units from its target a rival
                                         // reaches the 4 units/s sideways cap in about half a second
  float rivalRaycastMaxDistance = 0.6f;  // units; also the rival's ground ray
};

inline constexpr RacerTuning kRacerTuning{};

// Gravity of a level scene, units/s² along -Y: stronger than Earth's so jumps feel snappy.
inline constexpr float kLevelGravity = 20.0f;

}  // namespace ll::game
