/*
 * Repaints a roster card's badge and tint in full from one mark, so a card that stops being the
 * selected one gets its plain look back.
 */
#include "game/menu/RosterCard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ll::game {

using S = RosterCardStyle;

void RosterCard::Show(CardMark mark) {
  mark_ = mark;
  const bool locked = mark == CardMark::Locked;
  const bool selected = mark == CardMark::Selected;
  if (badge) badge->SetActive(!locked);
  // Locked takes the owned branch here and below; only the badge's switch above tells the two
  // apart.
  if (badgeFace) badgeFace->color = selected ? S::kSelectedBadge : S::kOwnedBadge;
  if (badgeLabel) {
    badgeLabel->text = selected ? S::kSelectedLabel : S::kOwnedLabel;
    badgeLabel->color = selected ? S::kSelectedText : S::kOwnedText;
  }
  if (face) face->color = selected ? S::kSelectedCard : S::kCard;
}

}  // namespace ll::game
