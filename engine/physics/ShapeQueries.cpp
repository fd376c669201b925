#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ll::shapes {
namespace {

// Below this a direction component counts as parallel to the slab (units per unit of ray).
constexpr btScalar kParallel = btScalar(1e-12);
// Core distance (units) under which the cores count as touching: the closest-point normal is no
// longer well defined there, so the penetration test takes over.
constexpr btScalar kCoresTouch = btScalar(1e-5);
// units; a parallel stretch shorter than this is one point.
constexpr btScalar kShortestStretch = btScalar(1e-3);
// Relative curvature under which a stretch of the distance counts as flat.
constexpr btScalar kFlat = btScalar(1e-9);
// Relative difference of squared distances (units²) that counts as the same distance.
constexpr btScalar kSameDistance = btScalar(1e-5);
// A cross-product axis must beat a face axis by this much (units) to be chosen: faces give the
// steadier normal when both are as good.
constexpr btScalar kFaceBias = btScalar(1e-4);

btVector3 ClampToBox(const btVector3& p, const btVector3& half) {
  return {std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
          std::clamp(p.z(), -half.z(), half.z())};
}

// The squared distance from p0 + t·d to the box as A t² + B t + C on a stretch where every axis
// stays on one side of (or within) its slab; `mid` is a t inside the stretch.
struct Quadratic {
  btScalar a = 0, b = 0, c = 0;
  btScalar At(btScalar t) const { return (a * t + b) * t + c; }
};
Quadratic DistanceSquaredAround(const btVector3& p0, const btVector3& d, const btVector3& half, btScalar mid) {
  Quadratic q;
  for (int i = 0; i < 3; ++i) {
    const btScalar p = p0[i] + mid * d[i];
    btScalar offset;
    if (p > half[i]) {
      offset = p0[i] - half[i];
    } else if (p < -half[i]) {
      offset = p0[i] + half[i];
    } else {
      continue;
    }
    q.a += d[i] * d[i];
    q.b += 2 * d[i] * offset;
    q.c += offset * offset;
  }
  return q;
}

}  // namespace

bool RayEntersBox(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& half,
                  BoxEntry* entry) {
  const btMatrix3x3& basis = pose.getBasis();
  const btVector3 origin = (from - pose.getOrigin()) * basis;
  const btVector3 direction = (to - from) * basis;
  btScalar enter = -std::numeric_limits<btScalar>::infinity();
  btScalar exit = std::numeric_limits<btScalar>::infinity();
  int enterAxis = -1;
  btScalar enterSide = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(direction[i]) < kParallel) {
      if (origin[i] < -half[i] || origin[i] > half[i]) return false;
      continue;
    }
    const btScalar inverse = 1 / direction[i];
    btScalar near = (-half[i] - origin[i]) * inverse;
    btScalar far = (half[i] - origin[i]) * inverse;
    btScalar side = -1;  // a ray running toward +axis enters through the −axis face
    if (near > far) {
      std::swap(near, far);
      side = 1;
    }
    if (near > enter) {
      enter = near;
      enterAxis = i;
      enterSide = side;
    }
    exit = std::min(exit, far);
  }
  if (enterAxis < 0 || enter > exit || !(enter > 0) || enter > 1) return false;
  if (entry) {
    entry->fraction = enter;
    entry->normal = basis.getColumn(enterAxis) * enterSide;
  }
  return true;
}

bool SegmentCrossesAabb(const btVector3& from, const btVector3& to, const btVector3& low, const btVector3& high) {
  const btVector3 direction = to - from;
  btScalar enter = 0, exit = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(direction[i]) < kParallel) {
      if (from[i] < low[i] || from[i] > high[i]) return false;
      continue;
    }
    const btScalar inverse = 1 / direction[i];
    btScalar near = (low[i] - from[i]) * inverse;
    btScalar far = (high[i] - from[i]) * inverse;
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    exit = std::min(exit, far);
    if (enter > exit) return false;
  }
  return true;
}

CapsuleBoxContact ClosestCapsuleBox(const Capsule& capsule, const RoundedBox& box) {
  const btMatrix3x3& basis = box.pose.getBasis();
  const btVector3 p0 = (capsule.a - box.pose.getOrigin()) * basis;
  const btVector3 d = (capsule.b - capsule.a) * basis;
  const btVector3& half = box.core;

  // The squared distance along the segment is convex and quadratic between the points where the
  // segment crosses a slab's plane: minimise it exactly on each of those stretches.
  std::array<btScalar, 8> cuts{};
  int cutCount = 0;
  cuts[cutCount++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < kParallel) continue;
    for (btScalar plane : {-half[i], half[i]}) {
      const btScalar t = (plane - p0[i]) / d[i];
      if (t > 0 && t < 1) cuts[cutCount++] = t;
    }
  }
  cuts[cutCount++] = 1;
  for (int i = 1; i < cutCount; ++i) {  // at most eight: insertion
    for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  }

  const btScalar lengthSquared = d.length2();
  btScalar best = std::numeric_limits<btScalar>::infinity();
  btScalar bestT = 0;
  btScalar flatFrom = 0, flatTo = -1;  // the flat stretch at the minimum, if any
  for (int k = 0; k + 1 < cutCount; ++k) {
    const btScalar lo = cuts[k], hi = cuts[k + 1];
    if (hi < lo) continue;
    const Quadratic q = DistanceSquaredAround(p0, d, half, btScalar(0.5) * (lo + hi));
    const bool flat = q.a <= kFlat * lengthSquared;
    const btScalar t = flat ? lo : std::clamp(-q.b / (2 * q.a), lo, hi);
    const btScalar value = flat ? q.c + q.b * lo : q.At(t);
    const btScalar tolerance = std::isfinite(best) ? kSameDistance * (btScalar(1) + best) : btScalar(0);
    if (value < best - tolerance) {
      best = value;
      bestT = t;
      flatFrom = 0;
      flatTo = -1;
    }
    if (flat && value <= best + tolerance) {
      if (flatTo < flatFrom) flatFrom = lo;
      flatTo = hi;
    }
  }

  CapsuleBoxContact contact;
  auto pointAt = [&](btScalar t) { return p0 + d * t; };
  const btVector3 onSegment = pointAt(bestT);
  const btVector3 onCore = ClampToBox(onSegment, half);
  const btScalar coreDistance = (onSegment - onCore).length();
  if (coreDistance < kCoresTouch) return contact;

  contact.separatedCores = true;
  const btVector3 localNormal = (onSegment - onCore) / coreDistance;
  contact.normal = basis * localNormal;
  contact.distance = coreDistance - capsule.radius - box.margin;
  auto addPoint = [&](btScalar t) {
    const btVector3 segmentPoint = pointAt(t);
    const btVector3 corePoint = ClampToBox(segmentPoint, half);
    ContactPoint& point = contact.points[contact.count++];
    point.onBox = box.pose * corePoint + contact.normal * box.margin;
    point.onCapsule = box.pose * segmentPoint - contact.normal * capsule.radius;
  };
  const bool stretch = flatTo >= flatFrom && (flatTo - flatFrom) * std::sqrt(lengthSquared) > kShortestStretch;
  if (stretch) {
    addPoint(flatFrom);
    addPoint(flatTo);
  } else {
    addPoint(bestT);
  }
  return contact;
}

CapsuleBoxContact PenetratingCapsuleBox(const Capsule& capsule, const RoundedBox& box) {
  const btMatrix3x3& basis = box.pose.getBasis();
  const btVector3 a = (capsule.a - box.pose.getOrigin()) * basis;
  const btVector3 b = (capsule.b - box.pose.getOrigin()) * basis;
  const btVector3 middle = (a + b) * btScalar(0.5);
  const btVector3 halfSegment = (b - a) * btScalar(0.5);
  const btVector3& half = box.core;

  btScalar leastOverlap = std::numeric_limits<btScalar>::infinity();  // biased, for the choice
  btScalar chosenOverlap = 0;                                         // units, of the chosen axis
  btVector3 axis(0, 1, 0);
  auto tryAxis = [&](btVector3 candidate, btScalar bias) {
    const btScalar length = candidate.length();
    if (length < btScalar(1e-6)) return;
    candidate /= length;
    const btScalar boxReach =
        half.x() * std::abs(candidate.x()) + half.y() * std::abs(candidate.y()) + half.z() * std::abs(candidate.z());
    const btScalar segmentReach = std::abs(halfSegment.dot(candidate));
    const btScalar apart = middle.dot(candidate);
    const btScalar overlap = boxReach + segmentReach - std::abs(apart);
    if (overlap + bias < leastOverlap) {
      leastOverlap = overlap + bias;
      chosenOverlap = overlap;
      axis = apart < 0 ? -candidate : candidate;
    }
  };
  for (int i = 0; i < 3; ++i) {
    btVector3 face(0, 0, 0);
    face[i] = 1;
    tryAxis(face, 0);
  }
  for (int i = 0; i < 3; ++i) {
    btVector3 edge(0, 0, 0);
    edge[i] = 1;
    tryAxis(halfSegment.cross(edge), kFaceBias);
  }
  const btScalar overlap = std::max(btScalar(0), chosenOverlap);

  CapsuleBoxContact contact;
  contact.separatedCores = false;
  contact.normal = basis * axis;
  const btScalar push = overlap + capsule.radius + box.margin;
  contact.distance = -push;
  // The segment's end deepest in the box, or its middle when it lies across the axis.
  const btScalar aDepth = a.dot(axis), bDepth = b.dot(axis);
  const btVector3 deepest = std::abs(aDepth - bDepth) < kShortestStretch ? middle : (aDepth < bDepth ? a : b);
  ContactPoint& point = contact.points[contact.count++];
  point.onCapsule = box.pose * deepest - contact.normal * capsule.radius;
  point.onBox = point.onCapsule + contact.normal * push;
  return contact;
}

}  // namespace ll::shapes
