/*
 * Copies the race manager's light amount to the light once, at scene start.
 */
#include "game/course/LightSettings.h"

#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/graphics/Light.h"
#include "game/race/GameManager.h"

namespace ll::game {

void LightSettings::Start() {
  Light* light = GetComponent<Light>();
  if (!light || !GameManager::Instance) return;
  const float amount = GameManager::Instance->lightAmount;
  // NaN passes a plain "below zero" test, hence the finite check. Zero is accepted and leaves the
  // light dark.
  if (!std::isfinite(amount) || amount < 0.0f) {
    std::ostringstream line;
    line << "Level light amount " << amount << " is not a brightness; the light keeps " << light->intensity;
    Log::Error(line.str());
    return;
  }
  light->intensity = amount;
}

}  // namespace ll::game
