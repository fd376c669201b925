#pragma once
#include "engine/core/Scene.h"

namespace ll::game {

class MainMenu;

// The main menu scene of build index 0: the menu camera and light, the spawn point with a
// placeholder model where the chosen character is put on display, the menu's sound manager, and
// a portrait canvas with the main window, the character-selection window (waiting off screen),
// the coin counter, the acknowledgement window, the purchase pop-ups, the reset question and its
// confirmation, the privacy-policy pop-up, the settings window, the quit question, the more-coins
// and thank-you pop-ups, the object "Rewards" that takes a watched ad's reward to the menu, the
// back key and the ad service. Every control but the quit question's and the settings' is bound
// to the MainMenu. Buttons carry the names scripts press them by: "PlayButton",
// "CharactersButton", "MoreCoinsButton", "PrivacyButton", "PrivacyOkButton", "ResetButton",
// "ResetReplayButton", "ResetCancelButton", "BackButton", "UnlockButton", "UnlockYesButton",
// "UnlockNoButton", "NotEnoughCoinsOkButton", "UnlockedOkButton", "QuitYesButton",
// "QuitNoButton", and one card per character named after its saved key with "Card" after it
// ("AmazonCard", ..., "TennisCard").
MainMenu& BuildMainMenuScene(Scene& scene);

}  // namespace ll::game
