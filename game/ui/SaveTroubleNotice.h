#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/prefs/KeyValueStore.h"

namespace ll {
class CanvasGroup;
class Text;
}  // namespace ll

namespace ll::game {

// Tells the player once, on whatever screen is up, that their progress is not being saved and
// why (a full disk, a read-only folder). The saved progress hands each trouble out once, so a
// full disk that lasts a whole session is one notice, not one per coin. The card shows for a few
// seconds and fades; it never takes a touch.
class SaveTroubleNotice : public Behaviour {
 public:
  static constexpr float kShownSeconds = 4.0f;  // real time, so a paused race still shows it
  static constexpr float kFadeSeconds = 0.5f;

  Ref<GameObject> card;   // shown while the notice is up
  Ref<CanvasGroup> fade;  // on the card
  Ref<Text> message;

  // The words for a trouble, for the card and for tests.
  static std::string MessageFor(SaveTrouble trouble);

  void Update() override;
  bool showing() const { return shownFor_.has_value(); }

 private:
  void Show(SaveTrouble trouble);
  void Hide();

  std::optional<float> shownFor_;  // real seconds since the card appeared
};

}  // namespace ll::game
