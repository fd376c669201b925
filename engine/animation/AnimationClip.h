#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace ll {

// How one joint turns over a clip: rotations at evenly spaced keys across the clip's normalised
// time 0..1, as Euler angles in degrees (applied X, then Y, then Z, in the joint's own frame).
struct JointTrack {
  std::string joint;             // the name of the joint's object below the posed root
  std::vector<Vector3> degrees;  // keys; a looping clip wraps from the last key to the first
};

// A keyframed pose clip for a skeleton of named joint objects. The renderer's figures play one
// per animation state; what a clip shows is content.
class AnimationClip {
 public:
  // `holdTime`: the normalised time of the key pose the clip shows while its animator is held
  // still (a paused race, the finish), so a stopped figure never stands caught between two keys.
  AnimationClip(std::string name, bool loop, std::vector<JointTrack> tracks, std::vector<float> rootLift = {},
                float holdTime = 0.0f);

  const std::string& name() const { return name_; }
  bool loop() const { return loop_; }
  float holdTime() const { return holdTime_; }
  const std::vector<JointTrack>& tracks() const { return tracks_; }

  // The rotation of track `index` at normalised time `t` (looping clips wrap, others clamp).
  Quaternion Sample(std::size_t index, float t) const;
  // Units the root rises at `t` (a run's bob, a jump's tuck); 0 without lift keys.
  float RootLift(float t) const;

 private:
  // Key pair and mix factor for `t` over `count` evenly spaced keys.
  void Locate(std::size_t count, float t, std::size_t& a, std::size_t& b, float& mix) const;

  std::string name_;
  bool loop_;
  std::vector<JointTrack> tracks_;
  std::vector<std::vector<Quaternion>> keys_;  // per track, converted once
  std::vector<float> rootLift_;
  float holdTime_;
};

}  // namespace ll
