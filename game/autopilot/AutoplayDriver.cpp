#include "game/autopilot/AutoplayDriver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/progress/BuildIndices.h"
#include "game/progress/SavedBalance.h"
#include "game/progress/SavedKeys.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/UIManager.h"

namespace ll::game {
namespace {

// The player's finger on a named button; a scene built without it is a broken scene.
bool Press(const char* button) {
  if (UIEventSystem::PressButton(button)) return true;
  Log::Error(std::string("Autoplay: no button \"") + button + "\" to press");
  return false;
}

}  // namespace

bool EndWindowShown(const UIManager& ui) {
  return ui.endGameWindow && ui.endGameWindow->gameObject().activeInHierarchy();
}

bool EndWindowCountEnded(const UIManager& ui) {
  // The balance at the start plus the reward, held within range as the count holds it.
  return EndWindowShown(ui) && PlayerPrefs::GetInt(kGoldKey) == BalanceAfter(ui.GoldAtStart(), ui.GoldEarned());
}

AutoplayDriver::AutoplayDriver(PlayerModel player, AutoplayPace pace) : player_(player), pace_(pace) {}

AutoplayDriver::Pressed AutoplayDriver::AfterFrame(Engine& engine) {
  const double now = engine.time().time;
  if (engine.sceneManager().activeScene().buildIndex() == kMainMenuBuildIndex) return OnTheMenu(now);
  menuSince_ = -1.0;
  playPressed_ = false;
  if (!race_) return StartTheRace(engine);
  return LeaveTheEndWindow(now);
}

AutoplayDriver::Pressed AutoplayDriver::OnTheMenu(double now) {
  if (playPressed_) return Pressed::Nothing;
  if (menuSince_ < 0.0) menuSince_ = now;
  if (now - menuSince_ < pace_.menuSeconds) return Pressed::Nothing;
  playPressed_ = true;  // once; coming back to the menu starts the wait again
  return Press("PlayButton") ? Pressed::Play : Pressed::Nothing;
}

// A level scene whose interface has started and whose race has not: start is on screen.
AutoplayDriver::Pressed AutoplayDriver::StartTheRace(Engine& engine) {
  Scene& scene = engine.sceneManager().activeScene();
  PlayerScript* runner = scene.FindObjectOfType<PlayerScript>();
  GameManager* race = GameManager::Instance.get();
  if (!runner || !race || race->gameStarted || !UIManager::Instance || !UIManager::Instance->started()) {
    return Pressed::Nothing;
  }
  race_ = GameManager::Instance;
  countEndedAt_ = -1.0;
  endWindowLeft_ = false;
  SeatPlayer(player_, scene, *runner);
  return Press("StartButton") ? Pressed::Start : Pressed::Nothing;
}

AutoplayDriver::Pressed AutoplayDriver::LeaveTheEndWindow(double now) {
  const UIManager* ui = UIManager::Instance.get();
  if (endWindowLeft_ || !race_->gameEnded || !ui || !EndWindowCountEnded(*ui)) return Pressed::Nothing;
  if (countEndedAt_ < 0.0) countEndedAt_ = now;
  if (now - countEndedAt_ < pace_.endWindowSeconds) return Pressed::Nothing;
  endWindowLeft_ = true;  // once; the scene it loads brings a new race
  // The end window shows next after a win and retry after a loss.
  if (UIEventSystem::PressButton("NextButton")) return Pressed::Next;
  if (UIEventSystem::PressButton("RetryButton")) return Pressed::Retry;
  Log::Error("Autoplay: the end window shows neither next nor retry");
  return Pressed::Nothing;
}

}  // namespace ll::game
