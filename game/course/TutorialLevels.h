#pragma once
#include "engine/core/Component.h"

namespace ll {
class Animator;
class Text;
}  // namespace ll

namespace ll::game {

// A volume of the tutorial levels: the runner running into it slides the hint panel in with the
// move the runner is about to make by itself; the runner leaving it slides the panel out.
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
  // Nothing sets these yet: a zone that did would ease the game's speed down while the runner
  // learns a move, and back up afterwards.
  bool slowdown = false;
  bool speedup = false;
};

}  // namespace ll::game
