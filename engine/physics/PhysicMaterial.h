#pragma once

namespace ll {

// How the values of the two materials of a contact combine. When the two colliders ask for
// different modes, the later one in this list wins (Maximum over Multiply over Minimum over
// Average), as designers know it from the big engines.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

// Surface of a collider. Shared between colliders through `Collider::sharedMaterial`; changes
// reach contacts that start after them.
struct PhysicMaterial {
  float dynamicFriction = 0.6f;  // 0.., friction while sliding (the one contacts use)
  float staticFriction = 0.6f;   // 0.., friction at rest; kept for designers, contacts slide
  float bounciness = 0.0f;       // 0..1, share of the normal speed kept after a bounce
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // The value a contact between two surfaces uses.
  static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

}  // namespace ll
