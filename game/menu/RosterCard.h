#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {
class Image;
class Text;
}  // namespace ll

namespace ll::game {

// What a roster card says about its character, besides the price that its roster entry writes.
enum class CardMark {
  Locked,    // the lock alone
  Owned,     // bought (or given): a tap chooses it, for nothing
  Selected,  // the character the player races with
};

// How the marks look, so the three read apart at a glance.
struct RosterCardStyle {
  static constexpr Color kCard{1.0f, 1.0f, 1.0f, 0.16f};           // see-through: the figure stands behind it
  static constexpr Color kSelectedCard{1.0f, 0.86f, 0.3f, 0.42f};  // the chosen one's card glows gold
  static constexpr Color kOwnedBadge{0.25f, 0.8f, 0.35f, 1.0f};
  static constexpr Color kSelectedBadge{1.0f, 0.86f, 0.3f, 1.0f};
  static constexpr Color kOwnedText{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kSelectedText{0.13f, 0.15f, 0.22f, 1.0f};  // dark on gold
  static constexpr const char* kOwnedLabel = "Owned";
  static constexpr const char* kSelectedLabel = "Selected";
};

// The badge of one roster card, which says "Owned" or "Selected" once its character is not
// locked, and the tint of the chosen one's card. The menu tells it which mark to show.
class RosterCard : public Component {
 public:
  Ref<Image> face;        // the card itself, tinted for the chosen one
  Ref<GameObject> badge;  // the pill of an owned or chosen character
  Ref<Image> badgeFace;
  Ref<Text> badgeLabel;

  void Show(CardMark mark);
  CardMark mark() const { return mark_; }

 private:
  CardMark mark_ = CardMark::Locked;
};

}  // namespace ll::game
