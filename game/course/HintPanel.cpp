/*
 * Decides which tutorial hint the card shows. Zones report the runner through Enter and Leave,
 * which keep zones_ in order of entry, and the back entry is the one on show. Update watches for
 * the end of the race and then shuts the panel for good.
 */
#include "game/course/HintPanel.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/course/TutorialLevels.h"
#include "game/race/GameManager.h"

namespace ll::game {

void HintPanel::Enter(TutorialLevels& zone) {
  if (raceOver_) return;
  // Entering a zone again moves it to the back instead of listing it twice: A, B becomes B, A.
  Forget(zone);
  zones_.emplace_back(zone);
  Show(zone);
}

void HintPanel::Leave(TutorialLevels& zone) {
  // Asked before Forget, which takes the zone off the list. Leaving a zone that isn't on show
  // changes the list but not the card.
  const bool wasShown = shownZone() == &zone;
  Forget(zone);
  if (!wasShown || raceOver_) return;
  if (zones_.empty()) {
    Fire("SlideOut");
  } else {
    Show(*zones_.back());
  }
}

void HintPanel::Forget(const TutorialLevels& zone) {
  // Dropping dead references here as well means that Leave can dereference the back entry.
  std::erase_if(zones_, [&zone](const Ref<TutorialLevels>& z) { return !z || z.get() == &zone; });
}

TutorialLevels* HintPanel::shownZone() const { return zones_.empty() ? nullptr : zones_.back().get(); }

void HintPanel::Update() {
  if (raceOver_ || !GameManager::Instance || !GameManager::Instance->gameEnded) return;
  raceOver_ = true;
  zones_.clear();
  Fire("SlideOut");
}

void HintPanel::Show(const TutorialLevels& zone) {
  // A zone without a hint of its own still slides the card in, with the text it had.
  if (const char* hint = TutorialLevels::HintText(zone.tutorialNo); hint && text) text->text = hint;
  Fire("SlideIn");
}

void HintPanel::Fire(const char* trigger) {
  if (Animator* slide = GetComponent<Animator>()) slide->SetTrigger(trigger);
}

}  // namespace ll::game
