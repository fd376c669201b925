/*
 * Hides the pop-up by deactivating the object it sits on.
 */
#include "game/ads/TyRewardedAdPopup.h"

#include "engine/core/GameObject.h"

namespace ll::game {

void TyRewardedAdPopup::ClosePopup() { gameObject().SetActive(false); }

}  // namespace ll::game
