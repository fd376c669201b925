#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace ll {
class AudioSource;
}

namespace ll::game {

// Holds the game still while a full-screen ad covers the screen, as a phone does when the ad
// opens as a screen of its own: game time stands (time scale 0), so timed routines, physics,
// animations, the coin flight and the end window's count all wait, and the sounds that were
// playing are paused. When the ad goes, time runs on at the scale it had and those sounds play on
// from where they stopped. Real time still passes, which is what counts the ad down.
class FullScreenAdPause {
 public:
  // An ad took the screen. Covering again while covered keeps what the first cover saved.
  void Cover();
  // The ad left the screen (closed, failed to show, or freed). Does nothing when not covered.
  void Uncover();
  bool covered() const { return covered_; }

 private:
  void PausePlayingSounds();

  bool covered_ = false;
  float timeScaleBefore_ = 1.0f;
  std::vector<Ref<AudioSource>> pausedSounds_;
};

}  // namespace ll::game
