#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ll::game {

class Enemy;
class PlayerScript;

// Watches a race frame by frame for the balance report: when each rival reached the flag, how
// often the runner passed a rival or was passed after its first checkpoint, and, at the end,
// how close the finish was.
class RaceObserver {
 public:
  RaceObserver(PlayerScript& runner, std::vector<Enemy*> rivals);

  // After every frame of the race, with the seconds since the start.
  void AfterFrame(float raceSeconds);

  int overtakes() const { return overtakes_; }
  // s between the first and the second racer over the flag: finished racers by the time they
  // finished, the others by their distance left at their own speed. Call once the runner is in.
  float WinningMargin(float raceSeconds) const;
  // s between the first and the last rival over the flag, counted the same way.
  float RivalSpread(float raceSeconds) const;

 private:
  float FinishTime(const Enemy& rival, std::size_t index, float raceSeconds) const;
  void CountPasses();

  Ref<PlayerScript> runner_;
  std::vector<Enemy*> rivals_;
  std::vector<float> finishedAt_;  // s, negative while on the course
  std::vector<int> ahead_;         // per rival: +1 ahead of the runner, -1 behind, 0 unknown
  Ref<GameObject> startCheckpoint_;
  bool pastFirstCheckpoint_ = false;
  int overtakes_ = 0;
};

}  // namespace ll::game
