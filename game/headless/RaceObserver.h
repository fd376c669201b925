#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ll::game {

class Enemy;
class PlayerScript;
class Racer;

// Watches a race frame by frame for the balance report: when each rival reached the flag, how
// often the runner passed a rival or was passed after its first checkpoint while both were
// running the course, and, at the end, how close the finish was.
class RaceObserver {
 public:
  RaceObserver(PlayerScript& runner, std::vector<Enemy*> rivals);

  // After every frame of the race, with the seconds since the start.
  void AfterFrame(float raceSeconds);

  int overtakes() const { return overtakes_; }
  // s between the first and the second racer over the flag: finished racers by the time they
  // finished, the others by their distance left at their own speed. Call once the runner is in.
  float WinningMargin(float raceSeconds) const;
  // s from the runner's finish at `raceSeconds` to the first rival's, below 0 when a rival was first.
  float LeadOverTheField(float raceSeconds) const;
  // s between the first and the last rival over the flag, counted the same way.
  float RivalSpread(float raceSeconds) const;

 private:
  // Whether a racer is running the course now: not falling below it, not back from a fall
  // this last second, not stuck. A place lost to a fall or a wall is no overtake.
  struct Progress {
    int falls = 0;
    float lastFallAt = -1e9f;  // s
    float sampleZ = 0.0f;      // units along the course at `sampleAt`
    float sampleAt = 0.0f;     // s
    float lastMovedAt = 0.0f;  // s, when it last gained ground over a sample
    float groundY = 0.0f;      // units, height it last stood at
    bool running = true;
  };
  static void Watch(const Racer& racer, Progress& progress, float raceSeconds);

  float FinishTime(const Enemy& rival, std::size_t index, float raceSeconds) const;
  void CountPasses();

  Ref<PlayerScript> runner_;
  std::vector<Enemy*> rivals_;
  std::vector<float> finishedAt_;  // s, negative while on the course
  std::vector<int> ahead_;         // per rival: +1 ahead of the runner, -1 behind, 0 unknown
  Progress runnerProgress_;
  std::vector<Progress> rivalProgress_;
  Ref<GameObject> startCheckpoint_;
  bool pastFirstCheckpoint_ = false;
  int overtakes_ = 0;
};

}  // namespace ll::game
