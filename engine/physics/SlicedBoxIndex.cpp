/*
 * Files boxes by number in equal slices along one axis, so that a query reads only the slices it
 * reaches. Added boxes are found only after a build has sized the slices and listed the boxes
 * reaching each one. Later moves change bounds in place while the filed slices still cover them;
 * otherwise a new build is needed.
 */
#include "engine/physics/SlicedBoxIndex.h"

#include <algorithm>
#include <cmath>

namespace ll {
namespace {

// About a sensing ray's length, so a ray looks at one or two slices; at least one slice per
// object, at most this many in all.
constexpr btScalar kSliceLength = btScalar(1);  // units
constexpr std::size_t kMostSlices = 4096;
constexpr btScalar kShortestSlice = btScalar(0.25);  // units

}  // namespace

void SlicedBoxIndex::Clear() {
  boxes_.clear();
  slices_ = 0;
}

void SlicedBoxIndex::Add(const void* item, const btVector3& low, const btVector3& high) {
  boxes_.push_back({low, high, item, 0, 0});
}

// The new bounds are stored even when the answer is false. A box that shrinks stays filed in its
// old slices, which costs queries a bounds test but loses nothing.
bool SlicedBoxIndex::Refit(std::size_t number, const btVector3& low, const btVector3& high) {
  Box& box = boxes_[number];
  box.low = low;
  box.high = high;
  return slices_ > 0 && SliceOf(low[axis_]) >= box.firstSlice && SliceOf(high[axis_]) <= box.lastSlice;
}

void SlicedBoxIndex::Build() {
  slices_ = 0;
  sliceBegin_.clear();
  sliceBoxes_.clear();
  if (boxes_.empty()) return;
  btVector3 low = boxes_.front().low, high = boxes_.front().high;
  for (const Box& box : boxes_) {
    low.setMin(box.low);
    high.setMax(box.high);
  }
  // Slices follow where the objects' middles spread most: the course's length, not the width
  // of a ground plane under it.
  btVector3 middleLow = (boxes_.front().low + boxes_.front().high) * btScalar(0.5), middleHigh = middleLow;
  for (const Box& box : boxes_) {
    const btVector3 middle = (box.low + box.high) * btScalar(0.5);
    middleLow.setMin(middle);
    middleHigh.setMax(middle);
  }
  axis_ = (middleHigh - middleLow).maxAxis();
  start_ = low[axis_];
  const btScalar length = high[axis_] - low[axis_];
  const btScalar byLength = std::isfinite(length) ? std::ceil(length / kSliceLength) : btScalar(1);
  const std::size_t wanted = std::clamp<std::size_t>(
      std::max(boxes_.size(), static_cast<std::size_t>(std::min(byLength, static_cast<btScalar>(kMostSlices)))), 1,
      kMostSlices);
  // Ten boxes over 50 units get 50 slices of 1 unit; 1000 boxes ask for 0.05 units, raised to
  // 0.25, so the count below becomes 200.
  sliceLength_ = std::max(kShortestSlice, length / static_cast<btScalar>(wanted));
  if (!std::isfinite(sliceLength_)) sliceLength_ = kShortestSlice;
  slices_ = static_cast<int>(std::clamp<btScalar>(std::ceil(length / sliceLength_), 1, kMostSlices));
  slicesPerUnit_ = 1 / sliceLength_;

  sliceBegin_.assign(static_cast<std::size_t>(slices_) + 1, 0);
  for (Box& box : boxes_) {
    box.firstSlice = SliceOf(box.low[axis_]);
    box.lastSlice = SliceOf(box.high[axis_]);
    // Counted one place late, so the running sum turns counts 2, 0, 3 into offsets 0, 2, 2, 5.
    for (int s = box.firstSlice; s <= box.lastSlice; ++s) ++sliceBegin_[static_cast<std::size_t>(s) + 1];
  }
  for (int s = 0; s < slices_; ++s) sliceBegin_[s + 1] += sliceBegin_[s];
  sliceBoxes_.resize(sliceBegin_.back());
  // Write cursors, copied because queries need the offsets themselves unmoved.
  std::vector<std::uint32_t> fill(sliceBegin_.begin(), sliceBegin_.end() - 1);
  for (std::uint32_t i = 0; i < boxes_.size(); ++i) {
    for (int s = boxes_[i].firstSlice; s <= boxes_[i].lastSlice; ++s) sliceBoxes_[fill[s]++] = i;
  }
}

}  // namespace ll
