#pragma once
#include "engine/core/Component.h"

namespace ll {
class Animator;
class Text;
}  // namespace ll

namespace ll::game {

class HintPanel;

// A volume of the tutorial levels: while the runner is inside it, a hint panel names the move
// the runner is about to make by itself. The zones of one panel share its HintPanel, which
// decides what the card shows when zones overlap and hides it when the race is over.
class TutorialLevels : public Behaviour {
 public:
  int tutorialNo = 0;          // which hint this zone shows, 0..6
  Ref<Animator> textAnimator;  // the hint panel's, with the triggers "SlideIn" and "SlideOut"
  Ref<Text> text;              // the panel's hint text

  // The hint of `tutorialNo`; null for a number without one.
  static const char* HintText(int tutorialNo);

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  // The HintPanel on the panel's object; a panel made without one gets it from the first zone
  // that reaches it, so all its zones still share one.
  HintPanel* Panel();

  // Nothing sets these yet: a zone that did would ease the game's speed down while the runner
  // learns a move, and back up afterwards.
  bool slowdown = false;
  bool speedup = false;
};

}  // namespace ll::game
