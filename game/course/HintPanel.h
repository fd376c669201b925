#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace ll {
class Text;
}  // namespace ll

namespace ll::game {

class TutorialLevels;

// The card of a training level that the hint zones slide in and out, on the object whose Animator
// runs UIControllers::Hint ("SlideIn", "SlideOut"). It shows the hint of the zone the runner
// entered last; leaving one of two overlapping zones brings back the hint of the one still around
// the runner, and leaving the last slides the card out. Once the race is over the card slides out
// for good, so it never stays over the end window.
class HintPanel : public Behaviour {
 public:
  Ref<Text> text;  // the card's label, where the hints are written

  void Enter(TutorialLevels& zone);
  void Leave(TutorialLevels& zone);
  // The zone whose hint the card shows or is sliding in with; null while it is away or leaving.
  TutorialLevels* shownZone() const;
  bool raceOver() const { return raceOver_; }

  void Update() override;

 private:
  void Show(const TutorialLevels& zone);
  // Drops `zone`, and any zone that is gone, from the zones around the runner.
  void Forget(const TutorialLevels& zone);
  void Fire(const char* trigger);

  std::vector<Ref<TutorialLevels>> zones_;  // the zones around the runner, the last entered at the back
  bool raceOver_ = false;
};

}  // namespace ll::game
