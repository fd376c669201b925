#pragma once
#include "engine/core/Component.h"

namespace ll::game {

// Pauses a running race when the game's window loses the player's attention (another window
// takes the keyboard, the window is minimised, the phone leaves the game), the way the back key
// would: the pause menu opens and waits. Coming back resumes nothing; the player presses resume.
// Sits on the race interface and asks UIManager::Instance.
class FocusPause : public Behaviour {
 public:
  void Start() override;
  void Update() override;

 private:
  unsigned long long lossesSeen_ = 0;  // Application::focusLosses() when last looked at
};

}  // namespace ll::game
