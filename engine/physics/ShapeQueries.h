#pragma once
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

// Exact closed-form answers for the two shapes a course is made of, boxes and racer capsules.
// Bullet answers the same questions with general iterative methods (a convex cast for rays,
// GJK and EPA for contacts) that cost several times more; the physics world uses these where
// both shapes are known. Internal to the physics module: game code never sees Bullet types.

namespace ll::shapes {

// Where a ray's segment first enters a box.
struct BoxEntry {
  btScalar fraction = 1;  // 0..1 along from → to
  btVector3 normal;       // unit, world space, of the face entered
};

// The segment from → to against a solid box of half extents `half` placed at `pose`. A segment
// that starts inside the box, or on its surface, does not enter it, and neither does one that
// ends before reaching it.
bool RayEntersBox(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& half,
                  BoxEntry* entry);

// Whether two axis-aligned boxes overlap (touching counts): the cheap test before the segment's.
inline bool BoxesOverlap(const btVector3& lowA, const btVector3& highA, const btVector3& lowB, const btVector3& highB) {
  return lowA.x() <= highB.x() && lowB.x() <= highA.x() && lowA.y() <= highB.y() && lowB.y() <= highA.y() &&
         lowA.z() <= highB.z() && lowB.z() <= highA.z();
}

// Whether the segment from → to passes through an axis-aligned box (touching counts).
bool SegmentCrossesAabb(const btVector3& from, const btVector3& to, const btVector3& low, const btVector3& high);

// A capsule as a core segment swept by a radius, and a box as a core box swept by a margin:
// Bullet's own way of rounding both.
struct Capsule {
  btVector3 a, b;       // ends of the core segment, world space
  btScalar radius = 0;  // units
};
struct RoundedBox {
  btTransform pose;     // world from box
  btVector3 core;       // units, half extents of the core box (the outer box less the margin)
  btScalar margin = 0;  // units
};

// One place where the two surfaces are closest (or deepest inside each other).
struct ContactPoint {
  btVector3 onBox;      // world space, on the rounded box's surface
  btVector3 onCapsule;  // world space, on the capsule's surface
};

// Closest points of a capsule and a box whose cores are apart. `normal` points from the box
// toward the capsule, `distance` is the gap between the rounded surfaces (negative when the
// roundings overlap). Where the core segment runs parallel to a face over a stretch, both ends of
// the stretch are given (`count` 2), so a capsule lying on a face rests on two points.
struct CapsuleBoxContact {
  bool separatedCores = false;  // false: the core segment touches or enters the core box
  btVector3 normal;
  btScalar distance = 0;
  int count = 0;
  ContactPoint points[2];
};
CapsuleBoxContact ClosestCapsuleBox(const Capsule& capsule, const RoundedBox& box);

// How deep a capsule whose core segment reaches into the core box sits in the rounded box: the
// shortest push (along `normal`, from the box toward the capsule) that separates them, found by
// the separating-axis test. `distance` is minus that push.
CapsuleBoxContact PenetratingCapsuleBox(const Capsule& capsule, const RoundedBox& box);

}  // namespace ll::shapes
