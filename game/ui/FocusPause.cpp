#include "game/ui/FocusPause.h"

#include "engine/platform/Application.h"
#include "game/ui/UIManager.h"

namespace ll::game {

// A focus lost before the level scene started belongs to whatever was shown then.
void FocusPause::Start() { lossesSeen_ = Application::focusLosses(); }

void FocusPause::Update() {
  const unsigned long long losses = Application::focusLosses();
  if (losses == lossesSeen_) return;
  lossesSeen_ = losses;
  if (UIManager::Instance) UIManager::Instance->PauseForFocusLoss();
}

}  // namespace ll::game
