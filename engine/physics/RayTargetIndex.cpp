#include "engine/physics/RayTargetIndex.h"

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

void RayTargetIndex::Clear() {
  targets_.clear();
  slices_ = 0;
}

void RayTargetIndex::Add(const btCollisionObject* object, const btVector3& low, const btVector3& high) {
  targets_.push_back({low, high, object, 0, 0});
}

void RayTargetIndex::Build() {
  slices_ = 0;
  sliceBegin_.clear();
  sliceTargets_.clear();
  if (targets_.empty()) return;
  btVector3 low = targets_.front().low, high = targets_.front().high;
  for (const Target& target : targets_) {
    low.setMin(target.low);
    high.setMax(target.high);
  }
  // Slices follow where the objects' middles spread most: the course's length, not the width
  // of a ground plane under it.
  btVector3 middleLow = (targets_.front().low + targets_.front().high) * btScalar(0.5), middleHigh = middleLow;
  for (const Target& target : targets_) {
    const btVector3 middle = (target.low + target.high) * btScalar(0.5);
    middleLow.setMin(middle);
    middleHigh.setMax(middle);
  }
  axis_ = (middleHigh - middleLow).maxAxis();
  start_ = low[axis_];
  const btScalar length = high[axis_] - low[axis_];
  const btScalar byLength = std::isfinite(length) ? std::ceil(length / kSliceLength) : btScalar(1);
  const std::size_t wanted = std::clamp<std::size_t>(
      std::max(targets_.size(), static_cast<std::size_t>(std::min(byLength, static_cast<btScalar>(kMostSlices)))), 1,
      kMostSlices);
  sliceLength_ = std::max(kShortestSlice, length / static_cast<btScalar>(wanted));
  if (!std::isfinite(sliceLength_)) sliceLength_ = kShortestSlice;
  slices_ = static_cast<int>(std::clamp<btScalar>(std::ceil(length / sliceLength_), 1, kMostSlices));
  slicesPerUnit_ = 1 / sliceLength_;

  sliceBegin_.assign(static_cast<std::size_t>(slices_) + 1, 0);
  for (Target& target : targets_) {
    target.firstSlice = SliceOf(target.low[axis_]);
    target.lastSlice = SliceOf(target.high[axis_]);
    for (int s = target.firstSlice; s <= target.lastSlice; ++s) ++sliceBegin_[static_cast<std::size_t>(s) + 1];
  }
  for (int s = 0; s < slices_; ++s) sliceBegin_[s + 1] += sliceBegin_[s];
  sliceTargets_.resize(sliceBegin_.back());
  std::vector<std::uint32_t> fill(sliceBegin_.begin(), sliceBegin_.end() - 1);
  for (std::uint32_t i = 0; i < targets_.size(); ++i) {
    for (int s = targets_[i].firstSlice; s <= targets_[i].lastSlice; ++s) sliceTargets_[fill[s]++] = i;
  }
}

}  // namespace ll
