/*
 * Hands Awake to GameSettings, whose first read may also write the settings file.
 */
#include "game/settings/SettingsApplier.h"

#include "game/settings/GameSettings.h"

namespace ll::game {

void SettingsApplier::Awake() { GameSettings::ApplyAtOnce(); }

}  // namespace ll::game
