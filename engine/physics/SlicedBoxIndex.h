#pragma once
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/ShapeQueries.h"

namespace ll {

// Boxes that rarely move (the pieces of a course), filed by their world bounds in slices along
// the axis on which they spread the most: the length of a course. A short ray or a racer's
// bounds look at the one or two slices they reach and test only the few boxes there, where a
// walk of a bounding tree visits dozens of nodes because long course pieces overlap most of them.
// Each box carries an item of the owner's (a pointer). Built whole; a box may move within the
// slices it is filed in, and otherwise the index is built again.
class SlicedBoxIndex {
 public:
  void Clear();
  // `low`/`high`: the box's bounds, world space. Boxes are numbered in the order they are added.
  void Add(const void* item, const btVector3& low, const btVector3& high);
  void Build();
  std::size_t size() const { return boxes_.size(); }
  // Moves box `number` to new bounds. False when they leave the slices it is filed in: then the
  // index no longer finds it everywhere, and must be built again before it is asked.
  bool Refit(std::size_t number, const btVector3& low, const btVector3& high);

  // Calls `visit(item)` once for every box whose bounds the segment from → to crosses.
  template <class Visit>
  void ForEachAlong(const btVector3& from, const btVector3& to, Visit&& visit) const;
  // Calls `visit(item)` once for every box whose bounds overlap low..high (touching counts).
  template <class Visit>
  void ForEachOverlapping(const btVector3& low, const btVector3& high, Visit&& visit) const;

 private:
  struct Box {
    btVector3 low, high;
    const void* item = nullptr;
    int firstSlice = 0, lastSlice = 0;
  };
  int SliceOf(btScalar coordinate) const {
    const btScalar slice = (coordinate - start_) * slicesPerUnit_;
    if (!(slice > 0)) return 0;  // NaN too
    // Truncation is the floor here: the slice is positive.
    return slice >= static_cast<btScalar>(slices_ - 1) ? slices_ - 1 : static_cast<int>(slice);
  }
  // Calls `visit(box)` once for every box filed in the slices that low..high reaches.
  template <class Visit>
  void ForEachFiledIn(const btVector3& low, const btVector3& high, Visit&& visit) const;

  std::vector<Box> boxes_;
  int axis_ = 0;
  btScalar start_ = 0;        // units along the axis, where slice 0 begins
  btScalar sliceLength_ = 1;  // units
  btScalar slicesPerUnit_ = 1;
  int slices_ = 0;
  std::vector<std::uint32_t> sliceBegin_;  // slices_ + 1 offsets into sliceBoxes_
  std::vector<std::uint32_t> sliceBoxes_;
};

template <class Visit>
void SlicedBoxIndex::ForEachFiledIn(const btVector3& low, const btVector3& high, Visit&& visit) const {
  if (slices_ == 0) return;
  const int first = SliceOf(low[axis_]);
  const int last = SliceOf(high[axis_]);
  for (int slice = first; slice <= last; ++slice) {
    for (std::uint32_t i = sliceBegin_[slice]; i < sliceBegin_[slice + 1]; ++i) {
      const Box& box = boxes_[sliceBoxes_[i]];
      // A box filed in several of the slices reached is looked at in the first of them.
      if (std::max(first, box.firstSlice) == slice && shapes::BoxesOverlap(low, high, box.low, box.high)) visit(box);
    }
  }
}

template <class Visit>
void SlicedBoxIndex::ForEachAlong(const btVector3& from, const btVector3& to, Visit&& visit) const {
  btVector3 low = from, high = from;
  low.setMin(to);
  high.setMax(to);
  ForEachFiledIn(low, high, [&](const Box& box) {
    if (shapes::SegmentCrossesAabb(from, to, box.low, box.high)) visit(box.item);
  });
}

template <class Visit>
void SlicedBoxIndex::ForEachOverlapping(const btVector3& low, const btVector3& high, Visit&& visit) const {
  ForEachFiledIn(low, high, [&](const Box& box) { visit(box.item); });
}

}  // namespace ll
