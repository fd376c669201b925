#include "game/course/TutorialLevels.h"

#include <array>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"

namespace ll::game {
namespace {

// The position in this list is the zone's tutorialNo, so reordering it changes the hints of
// existing scenes: 0 is "Auto Jump", 6 is "Wall Jump".
constexpr std::array<const char*, 7> kHints = {
    "Auto Jump", "Auto Roll", "Auto Jump Over", "Auto Vault", "Auto Wall Run", "Auto Climb", "Wall Jump",
};

constexpr float kSlowTimeScale = 0.3f;
constexpr float kTimeScaleEasing = 0.005f;  // share of the remaining way per frame

}  // namespace

const char* TutorialLevels::HintText(int number) {
  if (number < 0 || number >= static_cast<int>(kHints.size())) return nullptr;
  return kHints[static_cast<std::size_t>(number)];
}

void TutorialLevels::Update() {
  if (slowdown) Time::setTimeScale(Time::timeScale() + (kSlowTimeScale - Time::timeScale()) * kTimeScaleEasing);
  if (speedup) Time::setTimeScale(Time::timeScale() + (1.0f - Time::timeScale()) * kTimeScaleEasing);
}

void TutorialLevels::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (textAnimator) textAnimator->SetTrigger("SlideIn");
  // A zone without a hint of its own still slides the panel in, with the text it had.
  if (const char* hint = HintText(tutorialNo); hint && text) text->text = hint;
}

void TutorialLevels::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (textAnimator) textAnimator->SetTrigger("SlideOut");
}

}  // namespace ll::game
