/*
 * Update polls the store for a new trouble, has Show put up the card, then runs its clock until
 * Hide. shownFor_ is both clock and state: empty means no notice is up. A new trouble during a
 * notice replaces the words and starts the time again.
 */
#include "game/ui/SaveTroubleNotice.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace ll::game {

std::string SaveTroubleNotice::MessageFor(SaveTrouble trouble) {
  switch (trouble) {
    case SaveTrouble::DiskFull:
      return "Progress cannot be saved: the disk is full.\nFree some space to keep your coins.";
    case SaveTrouble::ReadOnly:
      return "Progress cannot be saved: the save folder is read-only.\nThis run's coins will not be kept.";
    case SaveTrouble::Unavailable:
      return "Progress cannot be saved on this device.\nThis run's coins will not be kept.";
    case SaveTrouble::None: break;
  }
  return {};
}

void SaveTroubleNotice::Update() {
  if (std::optional<SaveTrouble> trouble = PlayerPrefs::store().TakeNewTrouble()) Show(*trouble);
  if (!shownFor_) return;
  *shownFor_ += Time::unscaledDeltaTime();
  // The card is up for 4.5 s in all. Until 4 s the quotient below is 1 or more and clamps to full;
  // at 4.25 s it is 0.5.
  const float fadeLeft = kShownSeconds + kFadeSeconds - *shownFor_;
  if (fadeLeft <= 0.0f) {
    Hide();
    return;
  }
  if (fade) fade->alpha = std::clamp(fadeLeft / kFadeSeconds, 0.0f, 1.0f);
}

void SaveTroubleNotice::Show(SaveTrouble trouble) {
  const std::string words = MessageFor(trouble);
  // Only the first line is logged, which keeps the entry on one line.
  Log::Info("Told the player: " + words.substr(0, words.find('\n')));
  if (message) message->text = words;
  if (fade) fade->alpha = 1.0f;
  if (card) card->SetActive(true);
  shownFor_ = 0.0f;
}

void SaveTroubleNotice::Hide() {
  if (card) card->SetActive(false);
  shownFor_.reset();
}

}  // namespace ll::game
