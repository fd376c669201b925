#pragma once
#include "engine/core/Component.h"

namespace ll::game {

class MainMenu;
class QuitQuestion;

// The back key (Escape, Android's back) in the main menu: it answers the open question or pop-up
// with its "no", then leaves the character window; on the main window it asks whether to quit.
// It works the menu through the same operations its buttons call.
class MenuBackKey : public Behaviour {
 public:
  Ref<MainMenu> menu;
  Ref<QuitQuestion> quitQuestion;

  void Start() override;
  void Update() override;

 private:
  bool CloseTopWindow();
  void CloseAdPopUps();
  bool CharacterWindowOpen() const;
};

}  // namespace ll::game
