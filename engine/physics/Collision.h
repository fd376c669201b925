#pragma once
#include "engine/core/MathTypes.h"

namespace ll {

class Collider;
class GameObject;

// What a behaviour learns when its object starts touching another collider. Valid during the
// callback only: keep a Ref if the other object is needed later.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Vector3 point{0.0f};               // world space, the deepest contact point
  Vector3 normal{0.0f};              // unit, world space, pointing from the other collider towards this one
  Vector3 relativeVelocity{0.0f};    // units/s, this body's velocity minus the other's, just before the contact
};

}  // namespace ll
