#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ll::game {

// The desktop's question before the game ends, "Quit Ledgeline?": "Quit" asks the platform to end
// the program, "Stay" closes the question. Lives on an object of its own that stays on while the
// window (which grows in on "In" and shrinks out on "Out") is switched off.
class QuitQuestion : public Behaviour {
 public:
  static constexpr float kCloseDelay = 0.2f;  // s between the window's "Out" and switching it off

  Ref<GameObject> window;  // the window object made by AddWindow

  void Open();
  void Stay();
  void Quit();
  bool isOpen() const;

 private:
  void Close();
  Routine SwitchOffLater();
};

}  // namespace ll::game
