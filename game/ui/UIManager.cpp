#include "game/ui/UIManager.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/FieldWiring.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMobManager.h"
#include "game/audio/SoundManager.h"
#include "game/course/DistanceMeter.h"
#include "game/progress/SavedKeys.h"
#include "game/progress/SavedProgress.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"
#include "game/settings/SettingsWindow.h"
#include "game/ui/EndWindowTimings.h"
#include "game/ui/ParticleControlScript.h"

namespace ll::game {

namespace {

// The race's rules: rewards, waits and advertising (the end window's own in EndWindowTimings.h).
constexpr int kStartInterstitialFromLevel = 7;
constexpr int kStartInterstitialDrawAbove = 50;  // of a 0..99 draw: 49 starts in 100
constexpr int kEndInterstitialFromLevel = 3;
constexpr float kWindowCloseDelay = 0.2f;  // s between a window's "Out" and switching it off
constexpr std::int32_t kCoinsPerFlyingCoin = 3;
constexpr const char* kPopUpWarning = "You Will Lose Any Unsaved Progress!";

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

bool IsShown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

template <class T>
void SetObjectShown(const Ref<T>& component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

void FireTrigger(const Ref<Animator>& animator, const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

void FireTrigger(const Ref<GameObject>& window, const char* trigger) {
  if (!window) return;
  if (Animator* animator = window->GetComponent<Animator>()) animator->SetTrigger(trigger);
}

}  // namespace

void UIManager::Awake() {
  if (!Instance) Instance = *this;
}

void UIManager::Start() {
  ReportUnwiredFields();
  // The load that opened this scene has already reported a saved level that names none; the
  // race counts as the level that was loaded for it. A scene opened without the menu (nothing
  // saved yet) has no level number.
  const SavedValue level = ReadSavedLevel();
  currentLevel = level.absent ? -1 : level.value - 1;
  Log::Info("level = " + std::to_string(currentLevel));

  goldAtStart = savedGold_.Read();
  if (coinInfo) coinInfo->text = std::to_string(goldAtStart);

  WireRunner();

  UImanagerAnimator = GetComponent<Animator>();
  FireTrigger(UImanagerAnimator, "In");
  SetShown(coinCounter, true);

  if (currentLevel >= kStartInterstitialFromLevel && Random::Range(0, 100) > kStartInterstitialDrawAbove) {
    RequestInterstitial();
  }
}

// What the interface's builder sets; each one missing is named once, and its handlers skip it.
void UIManager::ReportUnwiredFields() const {
  ll::ReportUnwiredFields(*this, "UIManager",
                          {LL_WIRED_FIELD(endGameWindow),
                           LL_WIRED_FIELD(nextButton),
                           LL_WIRED_FIELD(retryButton),
                           LL_WIRED_FIELD(infoTextWindow),
                           LL_WIRED_FIELD(handUI),
                           LL_WIRED_FIELD(gameStartButton),
                           LL_WIRED_FIELD(joystick),
                           LL_WIRED_FIELD(playerPos),
                           LL_WIRED_FIELD(endPlayerPosition),
                           LL_WIRED_FIELD(gameRunning),
                           LL_WIRED_FIELD(pauseMenu),
                           LL_WIRED_FIELD(settingsWindow),
                           LL_WIRED_FIELD(popUpText),
                           LL_WIRED_FIELD(popUpMessageWindow),
                           LL_WIRED_FIELD(levelInfo),
                           LL_WIRED_FIELD(coinInfo),
                           LL_WIRED_FIELD(coinCounter),
                           LL_WIRED_FIELD(goldEarnedInfo),
                           LL_WIRED_FIELD(buttonPause),
                           LL_WIRED_FIELD(coinExplosion),
                           LL_WIRED_FIELD(coinExplosionSettings)});
}

void UIManager::WireRunner() {
  player = gameObject().scene().FindObjectOfType<PlayerScript>();
  if (!player) {
    Log::Error("Race interface found no runner in its scene; the joystick and position label stay unwired");
    return;
  }
  player->joystick = joystick;
  if (DistanceMeter* meter = player->GetComponent<DistanceMeter>()) meter->playerPos = playerPos;
}

void UIManager::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  GameManager* race = GameManager::Instance.get();
  if (!race || race->gameEnded || !race->gameStarted) return;
  if (race->gamePaused) {
    // The back key closes the settings window first, back to the pause menu under it.
    if (settingsWindow && settingsWindow->isOpen()) {
      settingsWindow->Close();
      return;
    }
    ResumeGame();
    ClosePauseMenu();
    return;
  }
  race->PauseGame();
  OpenPauseMenu();
}

void UIManager::StartGamePressed() {
  SetShown(handUI, false);
  if (levelInfo) levelInfo->text = std::to_string(ReadSavedLevel().value - 1);
  FireTrigger(gameRunning, "Start");
  FireTrigger(UImanagerAnimator, "Out");
  SetShown(gameStartButton, false);
  SetShown(coinCounter, false);
  if (GameManager::Instance) GameManager::Instance->StartGame();
  SetShown(buttonPause, true);
}

void UIManager::ShoWPauseMenu() {
  GameManager* race = GameManager::Instance.get();
  if (!race || race->gamePaused) return;
  race->PauseGame();
  OpenPauseMenu();
}

void UIManager::PauseForFocusLoss() {
  GameManager* race = GameManager::Instance.get();
  if (!race || race->gameEnded || !race->gameStarted || race->gamePaused) return;
  race->PauseGame();
  OpenPauseMenu();
}

void UIManager::OpenPauseMenu() {
  if (!pauseMenu || IsShown(pauseMenu)) return;
  pauseMenu->SetActive(true);
  FireTrigger(pauseMenu, "In");
}

void UIManager::ResumeGame() {
  PlayClick();
  ClosePauseMenu();
  if (IsShown(popUpMessageWindow)) StartCoroutine(DisableWindow(popUpMessageWindow));
  if (GameManager::Instance) GameManager::Instance->ResumeGame();
}

void UIManager::ClosePauseMenu() {
  PlayClick();
  StartCoroutine(DisableWindow(pauseMenu));
}

void UIManager::ShowPopUp() {
  PlayClick();
  SetShown(popUpMessageWindow, true);
  FireTrigger(popUpMessageWindow, "In");
  if (popUpText) popUpText->text = kPopUpWarning;
}

void UIManager::ClosePopUp() {
  PlayClick();
  StartCoroutine(DisableWindow(popUpMessageWindow));
}

void UIManager::GoToMainMenu() {
  PlayClick();
  // Only what was counted so far is kept; no coin may be added while the menu loads.
  goldCountStopped_ = true;
  SceneManager::LoadScene(kMainMenuBuildIndex);
}

Routine UIManager::DisableWindow(Ref<GameObject> window) {
  FireTrigger(window, "Out");
  co_await WaitForSeconds{kWindowCloseDelay};
  SetShown(window, false);
}

void UIManager::AddGold(std::int32_t amount) {
  savedGold_.AddToBalance(amount);
  if (coinInfo) coinInfo->text = std::to_string(PlayerPrefs::GetInt(kGoldKey));
}

void UIManager::EnableEndWindowUI() { StartCoroutine(ShowEndGameDetails()); }

void UIManager::ShowGoldEarned() {
  if (!goldEarnedInfo) return;
  goldEarnedInfo->text = "+" + std::to_string(goldEarned);
  goldEarnedInfo->gameObject().SetActive(true);
}

Routine UIManager::ShowEndGameDetails() {
  SetShown(buttonPause, false);
  if (currentLevel >= kEndInterstitialFromLevel) RequestInterstitial();
  FireTrigger(gameRunning, "End");
  co_await WaitForSeconds{kEndWindowDelay};

  SetShown(coinCounter, true);
  SetObjectShown(endGameWindow, true);
  DistanceMeter* meter = player ? player->GetComponent<DistanceMeter>() : nullptr;
  const bool won = meter && meter->positionInRace == 1;
  if (won) {
    SetShown(retryButton, false);
    SetObjectShown(infoTextWindow, false);
    // A saved level that names none was played as the first level, so the win moves on from
    // there and mends the entry.
    PlayerPrefs::SetInt(kLevelKey, savedLevelLog_(LevelAfterWin(ReadSavedLevel().value)));
  } else {
    SetShown(nextButton, false);
  }
  if (endPlayerPosition && meter && meter->playerPos) endPlayerPosition->text = meter->playerPos->text;
  goldEarned = won ? Random::Range(kWinCoinsMin, kWinCoinsEnd) : Random::Range(kLossCoinsMin, kLossCoinsEnd);
  if (coinExplosionSettings) coinExplosionSettings->coinsCount = goldEarned / kCoinsPerFlyingCoin;
  co_await WaitForSeconds{kCoinBurstDelay};

  SetObjectShown(coinExplosion, true);
  ShowGoldEarned();
  co_await WaitForSeconds{kCountDelay};

  // One coin a frame of running game time: while the clock stands (a full-screen ad covers the
  // window) the count holds, and plays on in view once the ad has gone.
  for (std::int32_t added = 0; added < goldEarned && !goldCountStopped_;) {
    if (Time::deltaTime() > 0.0f) {
      AddGold(1);
      ++added;
    }
    co_await NextFrame{};
  }
  // The count wrote once a frame; now the journal of those writes goes into the file.
  PlayerPrefs::Settle();
}

void UIManager::LoadLevel() {
  PlayClick();
  const std::int32_t finalGold = savedGold_.SaveSumOf(goldAtStart, goldEarned);
  // The count must not go on adding coins on top of the final balance while the next scene
  // loads; the counter jumps to the balance it would have reached.
  goldCountStopped_ = true;
  if (coinInfo) coinInfo->text = std::to_string(finalGold);
  StartCoroutine(LoadLevelAsync());
}

Routine UIManager::LoadLevelAsync() {
  std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(savedLevelLog_(ReadSavedLevel()));
  load->allowSceneActivation = true;
  // The frame's `load` keeps the operation alive; the predicate holds only a plain pointer so
  // the awaiter carries nothing that needs destroying.
  const AsyncOperation* operation = load.get();
  co_await WaitUntil{[operation] { return operation->isDone(); }};
}

void UIManager::PlayClick() {
  if (SoundManager::Instance) SoundManager::Instance->PlayButtonPressedSound();
}

void UIManager::RequestInterstitial() {
  ++interstitialRequests_;
  // Shows a ready ad or asks for the next one; the race never waits for it.
  if (AdMobManager::Instance) AdMobManager::Instance->ShowInterstialAd();
}

}  // namespace ll::game
