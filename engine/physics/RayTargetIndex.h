#pragma once
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/ShapeQueries.h"

class btCollisionObject;

namespace ll {

// The static solid objects that rays can hit, filed in slices along the axis on which they
// spread the most (the length of a course). A short sensing ray looks at the one or two slices
// it crosses and tests only the few objects there, where a walk of Bullet's bounding tree visits
// dozens of nodes because long course pieces overlap most of them. Rebuilt whole, from Bullet's
// own bounds of each object, whenever a static object is added, removed or moved.
class RayTargetIndex {
 public:
  void Clear();
  // `low`/`high`: the object's bounds, world space.
  void Add(const btCollisionObject* object, const btVector3& low, const btVector3& high);
  void Build();
  std::size_t size() const { return targets_.size(); }

  // Calls `visit(object)` once for every filed object whose bounds the segment from → to crosses.
  template <class Visit>
  void ForEachAlong(const btVector3& from, const btVector3& to, Visit&& visit) const;

 private:
  struct Target {
    btVector3 low, high;
    const btCollisionObject* object = nullptr;
    int firstSlice = 0, lastSlice = 0;
  };
  int SliceOf(btScalar coordinate) const {
    const btScalar slice = (coordinate - start_) * slicesPerUnit_;
    if (!(slice > 0)) return 0;  // NaN too
    // Truncation is the floor here: the slice is positive.
    return slice >= static_cast<btScalar>(slices_ - 1) ? slices_ - 1 : static_cast<int>(slice);
  }

  std::vector<Target> targets_;
  int axis_ = 0;
  btScalar start_ = 0;         // units along the axis, where slice 0 begins
  btScalar sliceLength_ = 1;   // units
  btScalar slicesPerUnit_ = 1;
  int slices_ = 0;
  std::vector<std::uint32_t> sliceBegin_;  // slices_ + 1 offsets into sliceTargets_
  std::vector<std::uint32_t> sliceTargets_;
};

template <class Visit>
void RayTargetIndex::ForEachAlong(const btVector3& from, const btVector3& to, Visit&& visit) const {
  if (slices_ == 0) return;
  btVector3 low = from, high = from;
  low.setMin(to);
  high.setMax(to);
  const int first = SliceOf(low[axis_]);
  const int last = SliceOf(high[axis_]);
  for (int slice = first; slice <= last; ++slice) {
    for (std::uint32_t i = sliceBegin_[slice]; i < sliceBegin_[slice + 1]; ++i) {
      const Target& target = targets_[sliceTargets_[i]];
      // An object filed in several slices the ray crosses is looked at in the first of them.
      if (std::max(first, target.firstSlice) != slice) continue;
      if (shapes::BoxesOverlap(low, high, target.low, target.high) &&
          shapes::SegmentCrossesAabb(from, to, target.low, target.high)) {
        visit(target.object);
      }
    }
  }
}

}  // namespace ll
