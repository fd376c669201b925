#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {

// Axes a body may not move or turn on. Combine with | and test with &.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a)) & RigidbodyConstraints::FreezeAll;
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (set & flags) != RigidbodyConstraints::None;
}

enum class ForceMode {
  Force,           // N, spread over the next physics step: velocity += F / m · dt
  Acceleration,    // units/s², next physics step, whatever the mass: velocity += a · dt
  Impulse,         // N·s, at once: velocity += J / m
  VelocityChange,  // units/s, at once: velocity += v
};

// Lets physics move its object: gravity, pushes and contacts. Game code may still move the
// object directly (a direct position step); the body then jumps there and keeps its velocity,
// even when it is kinematic or frozen on every axis.
class Rigidbody final : public Component {
 public:
  float mass = 1.0f;         // kg, above 0
  bool useGravity = true;    // falls under the world's gravity
  bool isKinematic = false;  // moved only by its transform; pushes others, never pushed
  RigidbodyConstraints constraints = RigidbodyConstraints::None;  // frozen axes, world space

  // units/s, world space; frozen position axes read 0.
  Vector3 velocity() const { return Masked(velocity_, kPositionAxes); }
  void setVelocity(Vector3 v) { velocity_ = Masked(v, kPositionAxes); }
  // rad/s, world space; frozen rotation axes read 0.
  Vector3 angularVelocity() const { return Masked(angularVelocity_, kRotationAxes); }
  void setAngularVelocity(Vector3 w) { angularVelocity_ = Masked(w, kRotationAxes); }

  // Impulse and VelocityChange act on the velocity at once; Force and Acceleration gather up and
  // act in the next physics step. Kinematic bodies ignore pushes.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  // Where to draw the body between the last two physics steps; alpha 0 is the older pose, 1 the
  // newer. Before the first step it is the transform's position.
  Vector3 InterpolatedPosition(float alpha) const;

  // The mass physics uses: `mass`, or 1 kg when it is not a positive number.
  float safeMass() const;
  // The velocity change that the next step adds (units/s²) from Force and Acceleration pushes.
  Vector3 pendingAcceleration() const { return pendingAcceleration_; }

  // The constraint flag of each world axis (X, Y, Z).
  static constexpr RigidbodyConstraints kPositionAxes[3] = {RigidbodyConstraints::FreezePositionX,
                                                            RigidbodyConstraints::FreezePositionY,
                                                            RigidbodyConstraints::FreezePositionZ};
  static constexpr RigidbodyConstraints kRotationAxes[3] = {RigidbodyConstraints::FreezeRotationX,
                                                            RigidbodyConstraints::FreezeRotationY,
                                                            RigidbodyConstraints::FreezeRotationZ};

  // The physics step's side. Before a step: the gathered Force and Acceleration pushes act over
  // `deltaTime` (s) and are used up, or, for a kinematic body, dropped. After it: where the step
  // started and where it left the body, for `InterpolatedPosition`.
  void ApplyPendingAcceleration(float deltaTime) {
    setVelocity(velocity_ + pendingAcceleration_ * deltaTime);
    pendingAcceleration_ = Vector3(0.0f);
  }
  void DiscardPendingAcceleration() { pendingAcceleration_ = Vector3(0.0f); }
  void RecordStepPosition(Vector3 stepStart, Vector3 stepEnd) {
    previousStepPosition_ = hasStepped_ ? lastStepPosition_ : stepStart;
    lastStepPosition_ = stepEnd;
    hasStepped_ = true;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 Masked(Vector3 v, const RigidbodyConstraints (&axes)[3]) const {
    for (int i = 0; i < 3; ++i) {
      if (HasAny(constraints, axes[i])) v[i] = 0.0f;
    }
    return v;
  }

  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};
  Vector3 pendingAcceleration_{0.0f};
  Vector3 previousStepPosition_{0.0f};
  Vector3 lastStepPosition_{0.0f};
  bool hasStepped_ = false;
};

}  // namespace ll
