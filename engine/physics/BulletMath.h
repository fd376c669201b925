#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/MathTypes.h"

// Conversions between the engine's maths types and Bullet's, for the physics module's own files.

namespace ll {

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// `pose` moved by `offset` in its own frame: pose × translation, without a full product.
inline btTransform Shifted(const btTransform& pose, Vector3 offset) {
  return btTransform(pose.getBasis(), pose.getOrigin() + pose.getBasis() * ToBullet(offset));
}

}  // namespace ll
