/*
 * Two controls work side by side: Update decides whether the prompt is wanted and triggers its
 * slides, while LateUpdate sets the alpha of giveWay by where the runner is drawn. wanted_
 * outlasts a pause and shown_ follows the slide last asked for, so a prompt still wanted slides
 * back in on resume. Neither control reads the other's result.
 */
#include "game/ui/SteeringPrompt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/graphics/DrawPose.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/DrawnView.h"

namespace ll::game {

void SteeringPrompt::Start() {
  if (!runner) runner = FindObjectOfType<PlayerScript>();
  // Falls already in the tally are taken as seen, so only later ones count.
  if (runner) fallsSeen_ = runner->moves.falls;
  if (fallsInARow < 1) {
    Log::Error("Steering prompt: fallsInARow is " + std::to_string(fallsInARow) +
               ", not 1 or more; falls do not call the prompt back");
  }
}

void SteeringPrompt::Update() {
  const GameManager* race = GameManager::Instance.get();
  const bool running = race && race->gameStarted && !race->gamePaused && !race->gameEnded;
  if (race && race->gameStarted) WatchRaceStart();
  // The watchers run before the steering check, so a call made while the player is already
  // steering is withdrawn before SlideTo can act on it.
  WatchFalls();
  // Steering is read only while the race runs: under the pause menu the prompt is out of sight.
  if (running && wanted_ && SteeredPastDeadZone()) wanted_ = false;
  SlideTo(wanted_ && running);
}

void SteeringPrompt::WatchRaceStart() {
  if (raceStartSeen_) return;
  raceStartSeen_ = true;
  if (showAtRaceStart) Call("the race started");
}

// A fall shows in the runner's tally; the checkpoint it went back to is its last one. Passing
// another checkpoint between two falls starts the count again there.
void SteeringPrompt::WatchFalls() {
  if (!runner) return;
  for (; fallsSeen_ < runner->moves.falls; ++fallsSeen_) {
    if (fallStreak_ > 0 && streakCheckpoint_ == runner->lastCheckpoint) {
      ++fallStreak_;
    } else {
      fallStreak_ = 1;
      streakCheckpoint_ = runner->lastCheckpoint;
    }
  }
  // With fallsInARow at 2, the second fall at one checkpoint calls the prompt and clears the
  // streak, so it takes two more falls to call again. The streak is cleared even when the prompt
  // is already wanted.
  if (fallsInARow > 0 && fallStreak_ >= fallsInARow) {
    fallStreak_ = 0;
    Call("falls in a row at one checkpoint");
  }
}

bool SteeringPrompt::SteeredPastDeadZone() const {
  const float stick = runner && runner->joystick ? runner->joystick->Horizontal() : 0.0f;
  const float keys = Input::GetAxis("Horizontal");
  // The stronger of the two inputs decides, in either direction; a value exactly on the dead zone
  // does not count.
  return std::max(std::fabs(stick), std::fabs(keys)) > PlayerScript::kFacingDeadZone;
}

void SteeringPrompt::Call(const char* reason) {
  if (wanted_) return;
  wanted_ = true;
  Log::Info(std::string("Steering prompt shown: ") + reason);
}

void SteeringPrompt::SlideTo(bool show) {
  // Update calls this every frame, so the trigger must be set only on a change.
  if (show == shown_) return;
  shown_ = show;
  if (promptAnimator) promptAnimator->SetTrigger(show ? "SlideIn" : "SlideOut");
}

void SteeringPrompt::LateUpdate() {
  if (!giveWay) return;
  const RunnerPlace place = WhereTheRunnerIs();
  if (place == RunnerPlace::Under) {
    giveWay->alpha = 0.0f;  // gone at once from over the runner, however it got there
    return;
  }
  const float target = place == RunnerPlace::Near ? 0.0f : 1.0f;
  // At 8 per second the way between 0 and 1 takes an eighth of a second. After Under the alpha
  // climbs from 0, and only once the runner is Clear.
  giveWay->alpha = MoveTowards(giveWay->alpha, target, giveWaySpeed * Time::unscaledDeltaTime());
}

SteeringPrompt::RunnerPlace SteeringPrompt::WhereTheRunnerIs() const {
  // Without a runner, a card or a view there is nothing to avoid, so Clear keeps the prompt
  // visible.
  if (!runner || !card) return RunnerPlace::Clear;
  const std::optional<DrawnView> view = DrawnView::OfDrawingCamera(camera_);
  if (!view) return RunnerPlace::Clear;
  const Vector3 centre = DrawPosition(runner->transform(), Engine::Current().interpolationAlpha());
  const std::optional<Rect> drawn = view->ProjectUpright(centre, runnerSpan.x, runnerSpan.y, runnerHalfWidth);
  if (!drawn) return RunnerPlace::Clear;
  const Rect cardRect = card->screenRect();
  if (cardRect.Overlaps(*drawn)) return RunnerPlace::Under;
  // Under is ruled out first, since the grown rect contains the card itself. At a scale of 1.5 the
  // margin of 40 becomes 60 screen px.
  return cardRect.Grown(giveWayMargin * card->scaleToScreen()).Overlaps(*drawn) ? RunnerPlace::Near
                                                                                : RunnerPlace::Clear;
}

}  // namespace ll::game
