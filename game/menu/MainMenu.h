#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/ads/RewardedCoins.h"
#include "game/characters/CharacterRoster.h"
#include "game/progress/SavedBalance.h"
#include "game/progress/SavedProgress.h"
#include "game/progress/SavedUnlocks.h"

namespace ll {
class Animator;
class Text;
}  // namespace ll

namespace ll::game {

class ChangeAnimator;
class RosterCard;
class SettingsWindow;

// The main menu of build index 0: the menu music, the first-start defaults of the saved
// progress, the chosen character on display, the roster with its lock states, selecting and
// buying characters, the move between the main window and the character-selection window,
// starting a race at the saved level (which the play button names), the progress reset after a
// question, the privacy-policy link (or its address, where no browser opens) and the coins of a
// watched rewarded advertisement.
class MainMenu : public Behaviour {
 public:
  using ModelIDs = game::ModelIDs;

  // The live menu of this thread's game; set when created, read by nobody.
  static inline constinit thread_local Ref<MainMenu> Instance;

  Ref<GameObject> spawnLocation;                       // the spawn point; its first child is the display model
  std::vector<Prefab> modelsToSpawn;                   // 17 display templates in ModelIDs order; names shown on unlock
  Ref<Animator> CharacterSelectionWindow;              // "MoveIn" / "MoveOut"
  Ref<Animator> mainMenuWindow;                        // "MoveIn" / "MoveOut"
  std::int32_t tempInt = 0;                            // kept for the scene's wiring; no operation uses it
  bool loadingDone = false;                            // true once the menu's start is complete
  Ref<GameObject> unlockButton;                        // shown while a locked character is selected
  ModelIDs currentlySelectedModel = ModelIDs::amazon;  // selected last in the roster
  Ref<GameObject> currentlySelectedModelOBJ;           // display model of the last selection
  std::vector<Ref<ChangeAnimator>> allModels;          // 17 roster entries, ModelIDs order, named by their keys
  Ref<Animator> acknowledgementAnimator;               // of the acknowledgement window: "In" / "Out"
  Ref<GameObject> acknowledgementGameObject;           // the acknowledgement window
  Ref<GameObject> popUpMessage;                        // not-enough-coins pop-up, with its own Animator
  Ref<Text> popUpMessageText;                          // its scene-set message
  Ref<GameObject> popUpMessage2;                       // unlocked pop-up, with its own Animator
  Ref<Text> popUpMessage2Text;                         // receives the unlock message
  Ref<Text> coinInfo;                                  // the coin counter
  Ref<Text> unlockInfo;                                // the acknowledgement window's question
  Ref<Text> unlockCost;                                // price label of the selected character
  Ref<GameObject> popupMoreCoins;                      // the more-coins pop-up
  Ref<GameObject> popupTyForWatchingAd;                // thank-you pop-up, shown once a reward has arrived
  Ref<Text> playLevelInfo;                             // the play button's second line: the level it starts
  Ref<GameObject> resetQuestion;             // asks before the training course is put next, with its own Animator
  Ref<GameObject> resetDoneToast;            // says the training course is next, with its own Animator
  Ref<GameObject> privacyPopUp;              // the privacy policy's address, when no browser opened
  Ref<Text> privacyAddress;                  // the address, in lines the pop-up can hold
  Ref<SettingsWindow> settingsWindow;        // music, sounds and vibration; the back key closes it
  std::vector<Ref<RosterCard>> rosterCards;  // 17 card labels, ModelIDs order

  void Awake() override;
  void Start() override;

  // Draws the coin counter, hides the unlock button and the roster's lock states, one entry a frame.
  Routine InitializeUI();

  // Main window.
  void EnableCharacterSelectionWindow();
  void GoBackToMainMenu();
  void LoadLevel();
  void ResertLevelProgression();
  // The reset button asks first; only the replay answer moves the level back, and says so.
  void AskToReplayTraining();
  void ReplayTraining();
  void CancelReplayTraining();
  // Does nothing: the game ends by the quit question or by closing its window, neither of which
  // is the menu's.
  void QuitGame();
  // Opens the privacy policy; where no browser opens, a pop-up shows its address instead.
  void PP();
  void ClosePrivacyPopUp();
  void ShowPopupMorecoins();
  void GiveCoins();

  // Roster: each handler gets its own character's roster entry.
  void ChangeToAmazon(ChangeAnimator& entry);
  void ChangeToBaseball(ChangeAnimator& entry);
  void ChangeToBioHaz(ChangeAnimator& entry);
  void ChangeToClown(ChangeAnimator& entry);
  void ChangeToFootballer(ChangeAnimator& entry);
  void ChangeToHero(ChangeAnimator& entry);
  void ChangeToKarate(ChangeAnimator& entry);
  void ChangeToGoalKeeper(ChangeAnimator& entry);
  void ChangeToRepairer(ChangeAnimator& entry);
  void ChangeToVolleyBall(ChangeAnimator& entry);
  void ChangeToBoxer(ChangeAnimator& entry);
  void ChangeToFlatyBoss(ChangeAnimator& entry);
  void ChangeToHockey(ChangeAnimator& entry);
  void ChangeToRoller(ChangeAnimator& entry);
  void ChangeToSkater(ChangeAnimator& entry);
  void ChangeToSkier(ChangeAnimator& entry);
  void ChangeToTennis(ChangeAnimator& entry);

  // The selection handler of a character, by its ModelIDs value (how the scene wires the roster).
  using SelectionHandler = void (MainMenu::*)(ChangeAnimator&);
  static SelectionHandler HandlerOf(ModelIDs id);

  // Acknowledgement window and purchase.
  void ToggleAcknowledgement();
  void Unlock();
  void AddGold(std::int32_t amount);
  void RemoveGold(std::int32_t amount);
  void PopUpClose();

  // Delayed calls of this menu's own operations by name ("PopUpClose"); an unknown name is
  // logged and ignored.
  using Behaviour::Invoke;
  void Invoke(std::string_view methodName, float seconds);

  // What the play button says it starts for a level's build index ("Training", "Level 5"), as
  // the race names its level.
  static std::string PlayLevelCaption(std::int32_t buildIndex);

  // The unlock message of a character, as the unlocked pop-up shows it.
  static std::string_view UnlockMessage(ModelIDs id);
  // Coins a watched rewarded advertisement grants.
  std::int32_t CoinsForRewardedAd() const { return coinsForRewardedAd; }

 private:
  void ReportUnwiredFields() const;
  void SelectCharacter(ModelIDs id, ChangeAnimator& entry);
  void ChangeCostToUnlockText(int cost);
  void RefreshPlayLevelInfo();
  void RefreshRosterCard(std::size_t index, int chosen);
  void RefreshRosterCards();
  bool IsOwned(ModelIDs id);
  int ChosenCharacter() const;
  void OpenWindow(const Ref<GameObject>& window);
  void CloseWindow(const Ref<GameObject>& window);
  Routine DisableWindow(Ref<GameObject> window);
  Routine DisableWindow(Ref<GameObject> window, float delay);
  Routine HideToastLater(int show);
  GameObject* ReplaceDisplayModel(int modelIndex);
  int SavedCharacterForDisplay() const;
  void RefreshCoinInfo();
  std::int32_t SavedGold();

  std::int32_t coinsForRewardedAd = kRewardedAdCoins;
  SavedBalance savedGold_;     // a damaged saved balance is reported once per menu
  LoggedOnce savedLevelLog_;   // and so is a saved level Play cannot load
  SavedUnlocks savedUnlocks_;  // and each unlock entry that holds what the game never writes
  int toastShows_ = 0;         // confirmations shown so far; only the last one hides the toast
};

}  // namespace ll::game
