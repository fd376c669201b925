/*
 * Runs the start menu by turning button presses into changes of the saved progress, then redrawing
 * what shows that progress. Start fills in absent entries and puts the saved character and level
 * on screen, while a coroutine works through the roster frame by frame. Selecting a character
 * records it in currentlySelectedModel, which the unlock question and the purchase read later, so
 * a selection has to come before either. Texts and cards do not follow the store by themselves:
 * after a write, the matching Refresh method has to run. Small windows open by activation and an
 * "In" trigger, and close through a coroutine that fires "Out", waits and deactivates.
 */
#include "game/menu/MainMenu.h"

#include <array>
#include <string>

#include "BuildSettings.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/FieldWiring.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/characters/ChangeAnimator.h"
#include "game/levels/LevelCatalogue.h"
#include "game/menu/RosterCard.h"
#include "game/progress/SavedKeys.h"
#include "game/progress/SavedProgress.h"
#include "game/settings/SettingsWindow.h"
#include "game/ui/WindowSteps.h"

namespace ll::game {

namespace {

// The reset puts the training level next.
constexpr std::int32_t kResetLevelBuildIndex = kTrainingBuildIndex;

// The menu's waits.
constexpr float kWindowCloseDelay = 0.2f;  // s between a window's "Out" and switching it off
constexpr float kPopUpShowTime = 2.0f;     // s a purchase pop-up stays before it closes itself
constexpr float kToastShowTime = 2.0f;     // s the reset's confirmation stays before it fades

// Indexed by ModelIDs value, so the order has to follow the enum. With too few entries the array
// still compiles and the last messages are empty.
constexpr std::array<std::string_view, kCharacterCount> kUnlockMessages{
    "You Have Unlocked The Amazon!",        "You Have Unlocked The Baseball!",
    "You Have Unlocked The BioHazzard!",    "You Have Unlocked The Clown!",
    "You Have Unlocked The FootBaller!",    "You Have Unlocked The Hero!",
    "You Have Unlocked The Karate Master!", "You Have Unlocked The Goal Keeper!",
    "You Have Unlocked The Repairer!",      "You Have Unlocked The Volleyball Player!",
    "You Have Unlocked The Boxer!",         "You Have Unlocked The Flaty Boss!",
    "You Have Unlocked The Hockey Player!", "You Have Unlocked The Roller!",
    "You Have Unlocked The Skater!",        "You Have Unlocked The Skier!",
    "You Have Unlocked The Tennis Player!",
};

// Same indexing as the messages: slot 5 holds ChangeToHero, so ModelIDs::hero has to be 5. A
// forgotten entry compiles as a null method pointer at the end of the table, so a new character
// needs its line here in the right place.
constexpr std::array<MainMenu::SelectionHandler, kCharacterCount> kHandlers{
    &MainMenu::ChangeToAmazon,     &MainMenu::ChangeToBaseball,   &MainMenu::ChangeToBioHaz,
    &MainMenu::ChangeToClown,      &MainMenu::ChangeToFootballer, &MainMenu::ChangeToHero,
    &MainMenu::ChangeToKarate,     &MainMenu::ChangeToGoalKeeper, &MainMenu::ChangeToRepairer,
    &MainMenu::ChangeToVolleyBall, &MainMenu::ChangeToBoxer,      &MainMenu::ChangeToFlatyBoss,
    &MainMenu::ChangeToHockey,     &MainMenu::ChangeToRoller,     &MainMenu::ChangeToSkater,
    &MainMenu::ChangeToSkier,      &MainMenu::ChangeToTennis,
};

// The operations a delayed call may name.
struct NamedOperation {
  std::string_view name;
  void (MainMenu::*method)();
};
// A method that is to be called later by name needs an entry here and the array's size raised;
// Invoke only logs a name it cannot find.
constexpr std::array<NamedOperation, 1> kNamedOperations{{{"PopUpClose", &MainMenu::PopUpClose}}};

// The upper bound is exclusive: with 17 characters, 0 to 16 pass and 17 fails. Numbers from the
// store go through this before they are used as a character.
bool IsCharacter(int value) { return value >= 0 && value < kCharacterCount; }

std::string UnlockKeyOf(ModelIDs id) { return std::string(CharacterOf(id).unlockKey); }

// Tests whether the entry exists, not what it holds, so a player who has spent everything keeps a
// balance of 0 and is not given the first-start gold again.
void WriteIfAbsent(const char* key, std::int32_t value) {
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, value);
}

// The text counterpart, for unlock entries, which are saved as strings while gold, level and
// chosen character are saved as numbers.
void WriteIfAbsent(const char* key, const char* value) {
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, value);
}

}  // namespace

// The first menu to wake takes the slot; while Instance refers to a menu, another one waking does
// not replace it.
void MainMenu::Awake() {
  if (!Instance) Instance = *this;
}

void MainMenu::Start() {
  ReportUnwiredFields();
  if (SoundManager::Instance) SoundManager::Instance->PlayBGMusicOne();
  StartCoroutine(InitializeUI());

  // These defaults have to be written before the display model and the play caption are set below,
  // because both read the store. On a first start that read finds kFirstStartCharacter and
  // kFirstStartLevel.
  WriteIfAbsent(kChosenCharacterKey, kFirstStartCharacter);
  // The temporary string lives until the end of this statement, so its c_str() is valid for the
  // whole call; keeping the pointer longer would leave it dangling.
  WriteIfAbsent(UnlockKeyOf(ModelIDs::goalkeeper).c_str(), kUnlockedValue);
  WriteIfAbsent(kLevelKey, kFirstStartLevel);
  WriteIfAbsent(kGoldKey, kFirstStartGold);

  ReplaceDisplayModel(SavedCharacterForDisplay());
  RefreshPlayLevelInfo();
  // Marks the end of Start only. InitializeUI spends a frame on each roster entry, so lock states
  // may still be appearing after this is true.
  loadingDone = true;
}

// A roster list is wired when it has one live entry per character.
template <class T>
static bool HoldsEveryCharacter(const std::vector<Ref<T>>& entries) {
  // A list that is too long fails as well, because a position stands for a ModelIDs value and the
  // count has to match exactly.
  if (entries.size() != static_cast<std::size_t>(kCharacterCount)) return false;
  for (const Ref<T>& entry : entries) {
    if (!entry) return false;
  }
  return true;
}

// What the menu's builder sets; each one missing is named once, and the handlers skip it.
void MainMenu::ReportUnwiredFields() const {
  // Single references use the macro; the lists carry their own condition, since a list can exist
  // and still be incomplete. modelsToSpawn holds templates by value, so only its size is tested.
  ll::ReportUnwiredFields(*this, "MainMenu",
                          {LL_WIRED_FIELD(spawnLocation),
                           LL_WIRED_FIELD(CharacterSelectionWindow),
                           LL_WIRED_FIELD(mainMenuWindow),
                           LL_WIRED_FIELD(unlockButton),
                           {"modelsToSpawn", modelsToSpawn.size() == static_cast<std::size_t>(kCharacterCount)},
                           {"allModels", HoldsEveryCharacter(allModels)},
                           LL_WIRED_FIELD(acknowledgementAnimator),
                           LL_WIRED_FIELD(acknowledgementGameObject),
                           LL_WIRED_FIELD(popUpMessage),
                           LL_WIRED_FIELD(popUpMessageText),
                           LL_WIRED_FIELD(popUpMessage2),
                           LL_WIRED_FIELD(popUpMessage2Text),
                           LL_WIRED_FIELD(coinInfo),
                           LL_WIRED_FIELD(unlockInfo),
                           LL_WIRED_FIELD(unlockCost),
                           LL_WIRED_FIELD(popupMoreCoins),
                           LL_WIRED_FIELD(popupTyForWatchingAd),
                           LL_WIRED_FIELD(playLevelInfo),
                           LL_WIRED_FIELD(resetQuestion),
                           LL_WIRED_FIELD(resetDoneToast),
                           LL_WIRED_FIELD(privacyPopUp),
                           LL_WIRED_FIELD(privacyAddress),
                           LL_WIRED_FIELD(settingsWindow),
                           {"rosterCards", HoldsEveryCharacter(rosterCards)}});
}

Routine MainMenu::InitializeUI() {
  RefreshCoinInfo();
  SetShown(unlockButton, false);
  // Copied, so a roster rewired while the routine runs cannot pull the list from under it.
  const std::vector<Ref<ChangeAnimator>> roster = allModels;
  for (std::size_t index = 0; index < roster.size(); ++index) {
    if (const Ref<ChangeAnimator>& entry = roster[index]) {
      // The entry's object is named by its unlock key, so the name can be looked up directly.
      // Renaming a roster figure would break this lookup.
      if (savedUnlocks_.IsUnlocked(entry->gameObject().name())) {
        entry->AlreadyUnlocked();
      } else {
        entry->LockThisCharacter();
      }
    }
    // The choice is read again for each card, so a character picked while the routine is still
    // running is marked correctly on the cards that follow. An empty roster slot still gets its
    // card refreshed.
    RefreshRosterCard(index, ChosenCharacter());
    co_await NextFrame{};
  }
}

void MainMenu::EnableCharacterSelectionWindow() {
  PlayButtonClick();
  FireTrigger(mainMenuWindow, "MoveOut");
  FireTrigger(CharacterSelectionWindow, "MoveIn");
  // Puts the saved character back on the stand, in case the last visit ended on a preview of a
  // locked one.
  ReplaceDisplayModel(SavedCharacterForDisplay());
}

void MainMenu::GoBackToMainMenu() {
  PlayButtonClick();
  FireTrigger(mainMenuWindow, "MoveIn");
  FireTrigger(CharacterSelectionWindow, "MoveOut");
}

// The play caption is worked out through the same savedLevelLog_(ReadSavedLevel()) path, so the
// button names the level that is loaded here. Change both together.
void MainMenu::LoadLevel() {
  PlayButtonClick();
  // A saved level that names no level scene plays the first level; the entry stays for the
  // reset or the next win to mend.
  const std::int32_t buildIndex = savedLevelLog_(ReadSavedLevel());
  Log::Info(std::to_string(buildIndex));
  SceneManager::LoadScene(buildIndex);
}

// Touches the level entry alone; coins, unlocks and the chosen character stay. The play caption is
// not redrawn here, so the caller has to do that.
void MainMenu::ResertLevelProgression() { PlayerPrefs::SetInt(kLevelKey, kResetLevelBuildIndex); }

void MainMenu::AskToReplayTraining() {
  PlayButtonClick();
  OpenWindow(resetQuestion);
}

void MainMenu::ReplayTraining() {
  PlayButtonClick();
  ResertLevelProgression();
  CloseWindow(resetQuestion);
  // Has to follow the reset, since the caption is built from the saved level.
  RefreshPlayLevelInfo();
  if (!resetDoneToast) return;
  OpenWindow(resetDoneToast);
  // The counter is raised first and its new value passed along, giving each confirmation its own
  // number, by which the routine can tell whether it is still the latest.
  StartCoroutine(HideToastLater(++toastShows_));
}

void MainMenu::CancelReplayTraining() {
  PlayButtonClick();
  CloseWindow(resetQuestion);
}

// Training is tested first because it has no number. Index 6 gives "Level 5"; the subtraction is
// done in 64 bits, so even the smallest 32-bit index cannot overflow.
std::string MainMenu::PlayLevelCaption(std::int32_t buildIndex) {
  if (buildIndex == kTrainingBuildIndex) return "Training";
  // The race shows a level's number as its build index less one: index 2 is level 1.
  return "Level " + std::to_string(static_cast<std::int64_t>(buildIndex) - 1);
}

void MainMenu::QuitGame() {}

void MainMenu::PP() {
  if (Application::OpenURL(build_settings::kPrivacyPolicyUrl)) return;
  OpenWindow(privacyPopUp);
}

void MainMenu::ClosePrivacyPopUp() {
  PlayButtonClick();
  CloseWindow(privacyPopUp);
}

void MainMenu::ShowPopupMorecoins() { SetShown(popupMoreCoins, true); }

void MainMenu::GiveCoins() {
  // The coins are credited before the pop-up is looked at, so a menu without the pop-up still pays
  // the reward.
  AddGold(coinsForRewardedAd);
  // The player sees that the reward arrived.
  if (popupTyForWatchingAd) {
    popupTyForWatchingAd->SetActive(true);
    FireTrigger(*popupTyForWatchingAd, "In");
  }
}

// One method per character gives the roster buttons a common signature to store in kHandlers. The
// id fixed here decides the model and the saved key; the entry passed in supplies only the price.
void MainMenu::ChangeToAmazon(ChangeAnimator& entry) { SelectCharacter(ModelIDs::amazon, entry); }
void MainMenu::ChangeToBaseball(ChangeAnimator& entry) { SelectCharacter(ModelIDs::baseball, entry); }
void MainMenu::ChangeToBioHaz(ChangeAnimator& entry) { SelectCharacter(ModelIDs::bioHazzard, entry); }
void MainMenu::ChangeToClown(ChangeAnimator& entry) { SelectCharacter(ModelIDs::clown, entry); }
void MainMenu::ChangeToFootballer(ChangeAnimator& entry) { SelectCharacter(ModelIDs::footballer, entry); }
void MainMenu::ChangeToHero(ChangeAnimator& entry) { SelectCharacter(ModelIDs::hero, entry); }
void MainMenu::ChangeToKarate(ChangeAnimator& entry) { SelectCharacter(ModelIDs::karate, entry); }
void MainMenu::ChangeToGoalKeeper(ChangeAnimator& entry) { SelectCharacter(ModelIDs::goalkeeper, entry); }
void MainMenu::ChangeToRepairer(ChangeAnimator& entry) { SelectCharacter(ModelIDs::repairer, entry); }
void MainMenu::ChangeToVolleyBall(ChangeAnimator& entry) { SelectCharacter(ModelIDs::volley, entry); }
void MainMenu::ChangeToBoxer(ChangeAnimator& entry) { SelectCharacter(ModelIDs::boxer, entry); }
void MainMenu::ChangeToFlatyBoss(ChangeAnimator& entry) { SelectCharacter(ModelIDs::flatyBoss, entry); }
void MainMenu::ChangeToHockey(ChangeAnimator& entry) { SelectCharacter(ModelIDs::hockey, entry); }
void MainMenu::ChangeToRoller(ChangeAnimator& entry) { SelectCharacter(ModelIDs::roller, entry); }
void MainMenu::ChangeToSkater(ChangeAnimator& entry) { SelectCharacter(ModelIDs::skater, entry); }
void MainMenu::ChangeToSkier(ChangeAnimator& entry) { SelectCharacter(ModelIDs::skier, entry); }
void MainMenu::ChangeToTennis(ChangeAnimator& entry) { SelectCharacter(ModelIDs::tennis, entry); }

// No range check: the id has to be a real character, as it indexes the table directly.
// UnlockMessage has the same precondition.
MainMenu::SelectionHandler MainMenu::HandlerOf(ModelIDs id) { return kHandlers[static_cast<std::size_t>(id)]; }

std::string_view MainMenu::UnlockMessage(ModelIDs id) { return kUnlockMessages[static_cast<std::size_t>(id)]; }

// Shows the character whether owned or not, then branches on its unlock entry. Absent: it is
// recorded as seen but locked. Unlocked: it becomes the saved choice. Anything else: it stays a
// preview. The unlock button is hidden only in the unlocked case.
void MainMenu::SelectCharacter(ModelIDs id, ChangeAnimator& entry) {
  PlayButtonClick();
  currentlySelectedModel = id;
  // Null when there is no spawn point or no template for the character.
  currentlySelectedModelOBJ = ReplaceDisplayModel(static_cast<int>(id));
  ChangeCostToUnlockText(entry.costToUnlock);

  const std::string key = UnlockKeyOf(id);
  if (!PlayerPrefs::HasKey(key)) {
    PlayerPrefs::SetString(key, kSeenLockedValue);
    SetShown(unlockButton, true);
  } else if (savedUnlocks_.IsUnlocked(key)) {
    // Only an owned character reaches this write, so previewing a locked one leaves the saved
    // choice as it was.
    PlayerPrefs::SetInt(kChosenCharacterKey, static_cast<std::int32_t>(id));
    SetShown(unlockButton, false);
    RefreshRosterCards();
  } else {
    SetShown(unlockButton, true);
  }
}

void MainMenu::ChangeCostToUnlockText(int cost) {
  if (unlockCost) unlockCost->text = "$" + std::to_string(cost);
}

// Serves both the unlock button and the question's "No" button, so it decides by whether the
// window is showing: shown means close it and bring the unlock button back, hidden means open it
// and ask.
void MainMenu::ToggleAcknowledgement() {
  PlayButtonClick();
  SetShown(unlockButton, false);
  if (IsShown(acknowledgementGameObject)) {
    StartCoroutine(DisableWindow(acknowledgementGameObject));
    SetShown(unlockButton, true);
    return;
  }
  SetShown(acknowledgementGameObject, true);
  FireTrigger(acknowledgementAnimator, "In");
  const int selected = static_cast<int>(currentlySelectedModel);
  // Both bounds are needed: the template list may be shorter than the character count if it was
  // wired incompletely. In that case the question keeps its previous text.
  if (unlockInfo && IsCharacter(selected) && static_cast<std::size_t>(selected) < modelsToSpawn.size()) {
    unlockInfo->text = "Unlock " + modelsToSpawn[static_cast<std::size_t>(selected)].name() + "?";
  }
}

// Buys the character selected last. The question starts closing whatever the outcome; a missing
// roster entry or too little gold brings the unlock button back and leaves the store unchanged.
void MainMenu::Unlock() {
  Log::Info("wat0");
  PlayButtonClick();
  SetShown(unlockButton, false);
  // Starting the coroutine does not hold up this method: the purchase below goes on while the
  // window is still closing.
  StartCoroutine(DisableWindow(acknowledgementGameObject, kWindowCloseDelay));
  Log::Info("wat");

  const int id = static_cast<int>(currentlySelectedModel);
  if (!IsCharacter(id)) return;
  const auto index = static_cast<std::size_t>(id);
  // A list that is too short and an empty slot both end up as null, so one test below covers them.
  ChangeAnimator* entry = index < allModels.size() ? allModels[index].get() : nullptr;
  if (!entry) {
    Log::Error("The roster has no entry for character " + std::to_string(id) + "; nothing was bought");
    SetShown(unlockButton, true);
    return;
  }

  const std::int32_t price = entry->costToUnlock;
  // A balance equal to the price is enough: with 500 coins and a price of 500, 500 > 500 is false
  // and the purchase goes on.
  if (price > SavedGold()) {
    if (popUpMessage) {
      popUpMessage->SetActive(true);
      FireTrigger(*popUpMessage, "In");
    }
    Invoke("PopUpClose", kPopUpShowTime);
    SetShown(unlockButton, true);
    return;
  }

  const auto bought = static_cast<ModelIDs>(id);
  PlayerPrefs::SetString(UnlockKeyOf(bought), kUnlockedValue);
  entry->UnlockThisCharacter();
  RemoveGold(entry->costToUnlock);
  PlayerPrefs::SetInt(kChosenCharacterKey, id);
  // Comes after both the unlock and the choice are saved, because the card marks are worked out
  // from those two entries.
  RefreshRosterCards();
  if (popUpMessage2Text) popUpMessage2Text->text = std::string(UnlockMessage(bought));
  if (popUpMessage2) {
    popUpMessage2->SetActive(true);
    FireTrigger(*popUpMessage2, "In");
  }
  Invoke("PopUpClose", kPopUpShowTime);
}

void MainMenu::AddGold(std::int32_t amount) {
  savedGold_.AddToBalance(amount);
  RefreshCoinInfo();
}

// Unlock compares the price with the balance before it calls this; a new caller should do the
// same.
void MainMenu::RemoveGold(std::int32_t amount) {
  savedGold_.SpendFromBalance(amount);
  RefreshCoinInfo();
}

// Called by the OK buttons and by the timer that Unlock sets, so it finds out for itself which
// pop-up is showing. If the player has already closed it, the timer's call finds none to close.
void MainMenu::PopUpClose() {
  PlayButtonClick();
  if (IsShown(popUpMessage)) {
    StartCoroutine(DisableWindow(popUpMessage, kWindowCloseDelay));
  } else if (IsShown(popUpMessage2)) {
    StartCoroutine(DisableWindow(popUpMessage2, kWindowCloseDelay));
  }
}

// Looks the name up in kNamedOperations and hands a lambda to the inherited Invoke. The header's
// using-declaration is what keeps that base overload visible; without it this one would hide it.
void MainMenu::Invoke(std::string_view methodName, float seconds) {
  for (const NamedOperation& operation : kNamedOperations) {
    if (operation.name != methodName) continue;
    const auto method = operation.method;
    // The delayed call is dropped with the menu, so `this` is alive whenever it runs.
    Invoke([this, method] { (this->*method)(); }, seconds);
    return;
  }
  Log::Error("MainMenu has no operation named \"" + std::string(methodName) + "\" to call later");
}

// Example: confirmations at 0 s and 1 s get numbers 1 and 2. Routine 1 wakes at 2 s, finds the
// counter at 2 and ends; routine 2 fades the toast at 3 s and switches it off at about 3.2 s.
Routine MainMenu::HideToastLater(int show) {
  co_await WaitForSeconds{kToastShowTime};
  // A later confirmation keeps the toast up for its own full time.
  if (show != toastShows_) co_return;
  if (resetDoneToast) FireTrigger(*resetDoneToast, "Out");
  co_await WaitForSeconds{kWindowCloseDelay};
  // Checked a second time because another reset during the fade reopens the toast, and this older
  // routine would otherwise switch it off.
  if (show == toastShows_) SetShown(resetDoneToast, false);
}

// Activates first and triggers second; DisableWindow runs the other way round, so that the "Out"
// motion has time to play before the object goes.
void MainMenu::OpenWindow(const Ref<GameObject>& window) {
  if (!window) return;
  window->SetActive(true);
  FireTrigger(*window, "In");
}

void MainMenu::CloseWindow(const Ref<GameObject>& window) {
  if (IsShown(window)) StartCoroutine(DisableWindow(window));
}

// Not a coroutine itself: it has no co_await and simply returns the routine that the overload
// below creates.
Routine MainMenu::DisableWindow(Ref<GameObject> window) { return DisableWindow(std::move(window), kWindowCloseDelay); }

// The window is taken by value because the coroutine outlives the call: its own copy lasts across
// the wait, where a reference to the caller's could dangle.
Routine MainMenu::DisableWindow(Ref<GameObject> window, float delay) {
  if (window) FireTrigger(*window, "Out");
  co_await WaitForSeconds{delay};
  SetShown(window, false);
}

// Returns the new model, or null without a spawn point or a matching template. In the second case
// the old model has already been removed, so the stand is left empty.
GameObject* MainMenu::ReplaceDisplayModel(int modelIndex) {
  if (!spawnLocation) return nullptr;
  Transform& spawn = spawnLocation->transform();
  // The model replaced earlier in this frame is still a child until the frame ends; the current
  // one is the first child not on its way out. It leaves the screen at once.
  for (Transform* child : spawn.children()) {
    GameObject& model = child->gameObject();
    if (model.isDestroyRequested()) continue;
    model.SetActive(false);
    Object::Destroy(model);
    break;
  }
  // A negative index turns into a huge unsigned number, so the single comparison below rejects -1
  // as well as an index past the end.
  const auto index = static_cast<std::size_t>(modelIndex);
  if (index >= modelsToSpawn.size()) return nullptr;
  // Made a child of the spawn point, which is also how the next call finds it to remove it.
  GameObject& copy = spawnLocation->scene().Instantiate(modelsToSpawn[index], &spawn);
  FireTrigger(copy, "Selected");
  return &copy;
}

// Falls back for the display only: a damaged entry is reported but not rewritten, and stays until
// an owned or newly bought character is saved over it. With 17 characters, a saved 17 is out of
// range and shows the goalkeeper.
int MainMenu::SavedCharacterForDisplay() const {
  // Only a damaged store holds such a value; the goalkeeper is everyone's first character.
  const SavedInt chosen = ReadSavedInt(kChosenCharacterKey);
  if (chosen.text) {
    Log::Warning(SavedEntryForLog(kChosenCharacterKey) + " holds " + QuotedForLog(*chosen.text) +
                 ", not a number; showing the goalkeeper");
    return kFirstStartCharacter;
  }
  const std::int32_t saved = chosen.number.value_or(0);
  if (IsCharacter(saved)) return saved;
  Log::Warning(SavedEntryForLog(kChosenCharacterKey) + " " + std::to_string(saved) +
               " names no character; showing the goalkeeper");
  return kFirstStartCharacter;
}

int MainMenu::ChosenCharacter() const {
  // Quiet: the display model's read has reported a damaged choice already, and shows the
  // goalkeeper for it, as the cards do.
  const SavedInt chosen = ReadSavedInt(kChosenCharacterKey);
  if (chosen.number && IsCharacter(*chosen.number)) return *chosen.number;
  return kFirstStartCharacter;
}

bool MainMenu::IsOwned(ModelIDs id) { return savedUnlocks_.IsUnlocked(UnlockKeyOf(id)); }

// The index doubles as the ModelIDs value. Ownership is tested first, so a card whose character is
// the saved choice but is not unlocked still shows Locked.
void MainMenu::RefreshRosterCard(std::size_t index, int chosen) {
  if (index >= rosterCards.size() || !rosterCards[index]) return;
  const auto id = static_cast<ModelIDs>(index);
  CardMark mark = CardMark::Locked;
  if (IsOwned(id)) mark = chosen == static_cast<int>(index) ? CardMark::Selected : CardMark::Owned;
  rosterCards[index]->Show(mark);
}

// A new choice changes two cards, the old one and the new one, so the whole roster is redrawn. The
// choice is read once, so all cards are marked against the same value.
void MainMenu::RefreshRosterCards() {
  const int chosen = ChosenCharacter();
  for (std::size_t index = 0; index < rosterCards.size(); ++index) RefreshRosterCard(index, chosen);
}

void MainMenu::RefreshPlayLevelInfo() {
  if (playLevelInfo) playLevelInfo->text = PlayLevelCaption(savedLevelLog_(ReadSavedLevel()));
}

// Shows the balance at the moment of the call; AddGold and RemoveGold call it after their change,
// and any other code that alters the gold has to do so too.
void MainMenu::RefreshCoinInfo() {
  if (coinInfo) coinInfo->text = std::to_string(SavedGold());
}

std::int32_t MainMenu::SavedGold() { return savedGold_.Read(); }

}  // namespace ll::game
