#pragma once
#include "engine/core/Scene.h"

namespace ll {
class Animator;
class Text;
}  // namespace ll

namespace ll::game {

class UIManager;

// What the tutorial zones drive: the card's slides and its label.
struct HintCard {
  Ref<Animator> textAnimator;  // "SlideIn", "SlideOut"
  Ref<Text> text;
};

// The hint card of a training level, "TutorialPanel" with its label "HintText", in the race panel
// of `ui`: it fades out with the race panel at the finish, so a hint whose zone the frozen runner
// never leaves is not left over the end window, and it lies under the start screen, the pause
// menu, the pop-ups and the end window, which are drawn after it. The card waits off screen
// until a zone slides it in ("SlideIn", "SlideOut").
HintCard SpawnHintPanel(Scene& scene, UIManager& ui);

}  // namespace ll::game
