#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/progress/SavedBalance.h"
#include "game/progress/SavedProgress.h"

namespace ll {
class Animator;
class AsyncOperation;
class FloatingJoystick;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace ll

namespace ll::game {

class ParticleControlScript;
class PlayerScript;
class SettingsWindow;

// The race interface of a level scene, on the object named "Primary UI": the start button and
// coin counter before the race, the level number, position label, pause menu and warning
// pop-up during it, and after the finish the end window that decides whether the player moves
// on, counts the coins earned into the saved balance and loads the next race.
class UIManager : public Behaviour {
 public:
  // The live one of this thread's game: handles resolve per thread (see ObjectRegistry).
  static inline constinit thread_local Ref<UIManager> Instance;

  Ref<RectTransform> endGameWindow;    // the end window; its object is shown with the result
  Ref<GameObject> nextButton;          // end window's next-level button; hidden after a loss
  Ref<GameObject> retryButton;         // end window's retry button; hidden after a win
  Ref<Text> infoTextWindow;            // end window's info panel; its object is hidden after a win
  Ref<GameObject> handUI;              // the hint shown before the race
  Ref<GameObject> gameStartButton;     // the start button
  Ref<FloatingJoystick> joystick;      // handed to the runner at scene start
  Ref<Text> playerPos;                 // the runner's live position, handed to its DistanceMeter
  Ref<Text> endPlayerPosition;         // the finishing position in the end window
  Ref<Animator> gameRunning;           // the in-race panel: "Start", "End"
  Ref<GameObject> pauseMenu;           // the pause menu window: "In", "Out"
  Ref<SettingsWindow> settingsWindow;  // opened by the pause menu's gear
  Ref<Animator> UImanagerAnimator;     // the one on this object, found at scene start: "In", "Out"
  Ref<Text> popUpText;                 // the warning pop-up's message
  Ref<GameObject> popUpMessageWindow;  // the warning pop-up window: "In", "Out"
  Ref<Text> levelInfo;                 // the level number
  Ref<Text> coinInfo;                  // the coin balance
  Ref<GameObject> coinCounter;         // the counter that holds coinInfo
  Ref<Text> goldEarnedInfo;            // "+N" beside the counter: this race's coins, from the coin burst on
  Ref<GameObject> buttonPause;         // the pause button
  Ref<ParticleSystem> coinExplosion;   // the coin burst; showing its object starts the coin flight
  Ref<ParticleControlScript> coinExplosionSettings;  // the flight on coinExplosion; told how many coins fly

  void Awake() override;
  void Start() override;
  void Update() override;

  // Bound to the interface's controls.
  void StartGamePressed();
  void ShoWPauseMenu();
  void ResumeGame();
  void ClosePauseMenu();
  void ShowPopUp();
  void ClosePopUp();
  void GoToMainMenu();
  void LoadLevel();

  // The window lost the player's attention: a running race pauses and opens its menu as the back
  // key would; a race that is paused already, not started or over is left as it is.
  void PauseForFocusLoss();

  // Called by the race manager once the runner has crossed the finish.
  void EnableEndWindowUI();
  void AddGold(std::int32_t amount);

  Routine ShowEndGameDetails();
  Routine LoadLevelAsync();
  Routine DisableWindow(Ref<GameObject> window);

  std::int32_t GoldAtStart() const { return goldAtStart; }
  std::int32_t GoldEarned() const { return goldEarned; }
  std::int32_t CurrentLevel() const { return currentLevel; }
  // How often this scene asked the ad service for an interstitial.
  int interstitialRequests() const { return interstitialRequests_; }

 private:
  void RequestInterstitial();
  void OpenPauseMenu();
  void PlayClick();
  void ShowGoldEarned();
  void WireRunner();
  void ReportUnwiredFields() const;

  Ref<PlayerScript> player;
  std::int32_t goldAtStart = 0;    // the coin balance when the scene started
  std::int32_t goldEarned = 0;     // coins earned in this race; 0 until the result is shown
  std::int32_t currentLevel = 0;   // saved level's build index minus 1 at scene start; -1 when none is saved
  bool goldCountStopped_ = false;  // the scene is being left: the balance is final
  SavedBalance savedGold_;         // a damaged saved balance and a held change are reported once per scene
  LoggedOnce savedLevelLog_;       // and so is a saved level that cannot be loaded or moved on
  int interstitialRequests_ = 0;
};

}  // namespace ll::game
