#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace ll {
class Slider;
}

namespace ll::game {

class DistanceMeter;
class PlayerScript;

// The finish flag: ranks every racer by its distance to the flag every frame, drives the
// runner's progress bar, takes finished rivals off the course and ends the race when the runner
// arrives.
class EndFlag : public Behaviour {
 public:
  static constexpr float kProgressFull = 100.0f;  // progress bar value at the flag

  Ref<Slider> progressSlider;                          // the scene's first slider
  float distanceBetweenPlayer = 0.0f;                  // units, runner to flag now
  float distanceBeweenPlayerAtStart = 0.0f;            // units, runner to flag at scene start
  Ref<PlayerScript> player;                            // the scene's first runner, looked up at scene start
  std::vector<Ref<DistanceMeter>> distanceFromtheEnd;  // sorted by distance; finished rivals first
  Ref<GameObject> playerParent;                        // the racers' container (scene-set)
  int startPos = 0;                                    // entries at the front whose rank is frozen

  // Straight-line distance from `racer`'s position to the flag's, units.
  float DistanceFinder(const GameObject& racer) const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void CollectRacers();
  void UpdateProgressBar();
  void DropDestroyedEntries();
  void MeasureRacersOnCourse();
  void SortAndRank();
};

}  // namespace ll::game
