#pragma once
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicsBody.h"

class btCollisionObject;

namespace ll {

class BodyRegistry;
class BodyStepper;
class SlicedBoxIndex;
struct RaycastHit;

// The world's ray casts. Static solids (nearly all of a course) are filed in slices along the
// course, filed again only when one of them changes; the few moving bodies are tested one by one
// against the ray's box, with their bounds after the last step.
class RayCaster {
 public:
  RayCaster(BodyRegistry& registry, BodyStepper& stepper, BodyChanges& changes);
  ~RayCaster();
  RayCaster(const RayCaster&) = delete;
  RayCaster& operator=(const RayCaster&) = delete;

  // The closest non-trigger collider on a layer in `layerMask` along the ray, up to `maxDistance`.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hit);

 private:
  struct RayProbe;
  void RebuildRayTargets();
  void ListRayBodies(const std::vector<PhysicsBody*>& movers);
  void TestRay(const btCollisionObject& object, RayProbe& probe);
  void TestRayBodies(RayProbe& probe);  // every listed body the ray crosses

  BodyRegistry& registry_;
  BodyStepper& stepper_;
  BodyChanges& changes_;
  std::unique_ptr<SlicedBoxIndex> rayTargets_;  // static solids
  struct RayBody {
    btVector3 low, high;  // bounds of the body's shape where it was when listed, world space
    const btCollisionObject* object = nullptr;
    unsigned layerBit = 0;  // of the body's object when listed
  };
  std::vector<RayBody> rayBodies_;           // bodies with solid colliders
  std::uint64_t rayBodiesLayerChanges_ = 0;  // GameObject::layerChanges() when listed
  unsigned rayBodiesLayers_ = 0;             // every listed body's layer bit
};

}  // namespace ll
