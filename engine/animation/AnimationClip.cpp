/*
 * Turns a clip's Euler keys into quaternions once, at construction, and later blends between the
 * two keys around a given time. Joint rotations and the root's lift share Locate for finding that
 * pair.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace ll {
namespace {

Quaternion FromEulerDegrees(Vector3 d) {
  return AngleAxis(d.x, kRight) * AngleAxis(d.y, kUp) * AngleAxis(d.z, kForward);
}

}  // namespace

AnimationClip::AnimationClip(std::string name, bool loop, std::vector<JointTrack> tracks, std::vector<float> rootLift,
                             float holdTime)
    : name_(std::move(name)),
      loop_(loop),
      tracks_(std::move(tracks)),
      rootLift_(std::move(rootLift)),
      holdTime_(holdTime) {
  // keys_ stays parallel to tracks_: a track without keys still gets an empty entry, so one index
  // serves both.
  keys_.reserve(tracks_.size());
  for (const JointTrack& track : tracks_) {
    std::vector<Quaternion> keys;
    keys.reserve(track.degrees.size());
    for (Vector3 d : track.degrees) keys.push_back(FromEulerDegrees(d));
    keys_.push_back(std::move(keys));
  }
}

// With 4 keys, a looping clip at 0.9 gives position 3.6, so key 3 blends 0.6 towards key 0. A
// clamped one at 0.5 gives 1.5, halfway from key 1 to key 2.
void AnimationClip::Locate(std::size_t count, float t, std::size_t& a, std::size_t& b, float& mix) const {
  if (count <= 1) {
    a = b = 0;
    mix = 0.0f;
    return;
  }
  if (loop_) {
    t -= std::floor(t);
    const float position = t * static_cast<float>(count);
    // Rounding can make t exactly 1 for a tiny negative input; the modulo brings that back to key
    // 0.
    a = static_cast<std::size_t>(position) % count;
    b = (a + 1) % count;
    mix = position - std::floor(position);
  } else {
    t = std::clamp(t, 0.0f, 1.0f);
    const float position = t * static_cast<float>(count - 1);
    // At t = 1 this keeps b on the last key, with mix 1.
    a = std::min(static_cast<std::size_t>(position), count - 2);
    b = a + 1;
    mix = position - static_cast<float>(a);
  }
}

Quaternion AnimationClip::Sample(std::size_t index, float t) const {
  const auto& keys = keys_[index];
  if (keys.empty()) return IdentityRotation();
  std::size_t a = 0, b = 0;
  float mix = 0.0f;
  Locate(keys.size(), t, a, b, mix);
  return glm::slerp(keys[a], keys[b], mix);
}

float AnimationClip::RootLift(float t) const {
  if (rootLift_.empty()) return 0.0f;
  std::size_t a = 0, b = 0;
  float mix = 0.0f;
  Locate(rootLift_.size(), t, a, b, mix);
  return rootLift_[a] + (rootLift_[b] - rootLift_[a]) * mix;
}

}  // namespace ll
