#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {
class Animator;
class Camera;
class CanvasGroup;
class RectTransform;
}  // namespace ll

namespace ll::game {

class PlayerScript;

// Tells the player how to steer until they do. The prompt slides in when the race starts on a
// course that teaches steering, and on any course when the runner has fallen back to the same
// checkpoint `fallsInARow` times in a row; it slides out once the player steers past the
// runner's dead zone, with the stick or the "Horizontal" keys, and stays out of sight while the
// race is paused or over. Wherever the camera draws the runner, the prompt gives way: it fades
// as the runner and its marker come near and is gone while they are under it. It only reads the
// runner: nothing the runner does changes.
class SteeringPrompt : public Behaviour {
 public:
  Ref<Animator> promptAnimator;      // the prompt card's: "SlideIn", "SlideOut"
  Ref<RectTransform> card;           // the card that slides, kept off the runner
  Ref<CanvasGroup> giveWay;          // fades the whole prompt out of the runner's way
  Ref<PlayerScript> runner;          // whose stick and falls are watched; the scene's runner when not set
  bool showAtRaceStart = false;      // this course teaches steering from its first stride
  int fallsInARow = 2;               // falls back to one checkpoint, none elsewhere between, that call it back
  Vector2 runnerSpan{-0.8f, 1.75f};  // units over the runner's centre kept clear: feet to the marker's top
  float runnerHalfWidth = 0.6f;      // units kept clear either side of the runner: its ground ring
  float giveWayMargin = 40.0f;       // reference px round the card where a runner coming near fades it
  float giveWaySpeed = 8.0f;         // alpha per real second, out of the way and back

  void Start() override;
  void Update() override;
  // After the camera has taken its fixed steps: the runner is where it is drawn.
  void LateUpdate() override;

  // The player still has to steer to send it away (it may be out of sight while paused).
  bool wanted() const { return wanted_; }
  // Sent onto the screen: wanted, and the race running.
  bool shown() const { return shown_; }

 private:
  void WatchRaceStart();
  void WatchFalls();
  bool SteeredPastDeadZone() const;
  void Call(const char* reason);
  void SlideTo(bool shown);
  enum class RunnerPlace { Clear, Near, Under };
  // Where the runner and its marker are drawn this frame, from the card.
  RunnerPlace WhereTheRunnerIs() const;

  bool raceStartSeen_ = false;
  int fallsSeen_ = 0;                 // the runner's fall count when last looked at
  int fallStreak_ = 0;                // falls in a row back to streakCheckpoint_
  Ref<GameObject> streakCheckpoint_;  // where those falls put the runner back; empty: its start
  bool wanted_ = false;
  bool shown_ = false;
  mutable Ref<Camera> camera_;  // the one the renderer draws from
};

}  // namespace ll::game
