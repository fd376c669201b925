/*
 * Drives the main menu through its buttons, methods and delayed calls, and checks what it saves,
 * shows and logs. A test usually writes saved entries first, because the menu reads them as it
 * opens, then opens the menu, presses controls by object name and runs frames or waits. Opening
 * the menu and selecting characters can themselves write entries, so write counts and snapshots
 * are taken after those steps. The parameterised suites share the same fixture and feed it tables
 * of saved values, many of them damaged: such an entry is reported in the log, replaced by a
 * fallback in play and left as it is in the store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "BuildSettings.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "game/menu/RosterPrices.h"
#include "tests/game/menu/MenuFixture.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

using game::ModelIDs;

class MainMenuTest : public MenuFixture {
 protected:
  bool AnErrorMentions(const std::string& word) const { return LinesAt(LogLevel::Error, log, word) > 0; }
  bool AWarningMentions(const std::string& word) const { return LinesAt(LogLevel::Warning, log, word) > 0; }
};

TEST_F(MainMenuTest, AFreshInstallWritesExactlyTheFourDefaultsAndShowsTheGoalkeeper) {
  OpenMenuAndDrawRoster();

  // The whole key list is compared, so an extra entry written at the first start fails the test
  // just as a missing one does.
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"ChoosenCharacter", "Goalkeeper", "Gold", "LevelProgression"}));
  // The choice is saved as the number of a ModelIDs value, and 7 is the goalkeeper. It has to
  // agree with the unlock entry below, or the first start would choose a locked character.
  EXPECT_EQ(PlayerPrefs::GetInt("ChoosenCharacter"), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelProgression"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("Goalkeeper"), "True");
  EXPECT_EQ(CoinCounter(), "0");
  EXPECT_EQ(DisplayName(), DisplayNameOf(ModelIDs::goalkeeper));
  EXPECT_FALSE(UnlockButtonShown());
  EXPECT_TRUE(menu->loadingDone);
  for (int i = 0; i < game::kCharacterCount; ++i) {
    const auto id = static_cast<ModelIDs>(i);
    const bool unlocked = id == ModelIDs::goalkeeper;
    EXPECT_EQ(ShowsBanner(id), unlocked) << i;
    EXPECT_EQ(ShowsLock(id), !unlocked) << i;
  }
}

TEST_F(MainMenuTest, SavedValuesAreNeverOverwrittenByTheDefaults) {
  PlayerPrefs::SetInt("ChoosenCharacter", 3);
  PlayerPrefs::SetInt("Gold", 40);
  PlayerPrefs::SetInt("LevelProgression", 9);
  // The Goalkeeper entry is the one default missing here, so it is still written while the other
  // three keep their saved values. That is why two banners show at the end.
  PlayerPrefs::SetString("Clown", "True");
  OpenMenuAndDrawRoster();

  EXPECT_EQ(PlayerPrefs::GetInt("ChoosenCharacter"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 40);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelProgression"), 9);
  EXPECT_EQ(CoinCounter(), "40");
  EXPECT_EQ(DisplayName(), DisplayNameOf(ModelIDs::clown));
  EXPECT_TRUE(ShowsBanner(ModelIDs::clown));
  EXPECT_TRUE(ShowsBanner(ModelIDs::goalkeeper));
}

TEST_F(MainMenuTest, TheRosterIsDrawnOneEntryPerFrame) {
  OpenMenu();
  // Entries not drawn yet still show the lock icon and banner they were built with.
  EXPECT_TRUE(ShowsLock(ModelIDs::amazon));
  // The missing banner is what tells that the amazon's entry has been drawn. Her lock icon cannot
  // tell, since an undrawn entry shows one too.
  EXPECT_FALSE(ShowsBanner(ModelIDs::amazon));
  EXPECT_TRUE(ShowsBanner(ModelIDs::baseball));
  Frame();
  EXPECT_FALSE(ShowsBanner(ModelIDs::baseball));
  EXPECT_TRUE(ShowsBanner(ModelIDs::tennis));
  // Two entries are done by now, one as the menu opened and one in the frame above, so the rest
  // need kCharacterCount - 2 frames.
  Frames(game::kCharacterCount - 2);
  EXPECT_FALSE(ShowsBanner(ModelIDs::tennis));
}

struct PlayCase {
  const char* name;
  int savedLevel;  // 0: nothing saved before the menu opens
  bool reset;
  int expectedBuildIndex;
};

class MainMenuPlayTest : public MainMenuTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(MainMenuPlayTest, PlayLoadsTheSavedLevelAndLogsItsIndex) {
  const PlayCase& c = GetParam();
  // With 0 nothing is written, so the menu saves its own default and Play loads index 2.
  if (c.savedLevel > 0) PlayerPrefs::SetInt("LevelProgression", c.savedLevel);
  OpenMenu();
  // The reset takes two presses, the button and then the confirmation in its question. It saves
  // level 1, so Play then loads index 1, not the 2 of a fresh install.
  if (c.reset) {
    ASSERT_TRUE(UIEventSystem::PressButton("ResetButton"));
    Frame();
    ASSERT_TRUE(UIEventSystem::PressButton("ResetReplayButton"));
  }
  // Clearing the log here means that the index found below was logged by Play and not while the
  // menu opened.
  log.Clear();
  ASSERT_TRUE(UIEventSystem::PressButton("PlayButton"));
  Frame();
  EXPECT_EQ(engine->sceneManager().activeScene().buildIndex(), c.expectedBuildIndex);
  EXPECT_TRUE(log.Contains(std::to_string(c.expectedBuildIndex), LogLevel::Info));
}

INSTANTIATE_TEST_SUITE_P(Levels, MainMenuPlayTest,
                         ::testing::Values(PlayCase{"FreshInstall", 0, false, 2}, PlayCase{"Saved5", 5, false, 5},
                                           PlayCase{"AfterReset", 5, true, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

// Whether every character of the text is whole UTF-8 (a cut in the middle of one is not).
bool WholeUtf8(const std::string& text) {
  // The loop header has no step because i moves on by the length of each character, so it always
  // stands on a lead byte. An empty text returns true.
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length: 0xc3 & 0xe0 is 0xc0, so two bytes. A
    // continuation byte (10xxxxxx) in lead position matches no pattern and gets 0, which is
    // refused below; without that check i would never advance.
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xe0) == 0xc0 ? 2
                               : (lead & 0xf0) == 0xe0 ? 3
                               : (lead & 0xf8) == 0xf0 ? 4
                                                       : 0;
    // This catches a text cut inside its last character: in "x" followed by a lone 0xc3, i is 1
    // and the length 2, and 3 is more than the size of 2. It also keeps the loop below from
    // reading past the end.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct SavedLevelCase {
  const char* name;
  StoredEntry stored;
  int loads;     // build index Play loads
  int warnings;  // log lines about the saved level
  // GoogleTest calls PrintTo to show a parameter in its messages. Without it the struct would be
  // printed as raw bytes.
  friend void PrintTo(const SavedLevelCase& c, std::ostream* os) { *os << c.name; }
};

class MainMenuSavedLevelTest : public MainMenuTest, public ::testing::WithParamInterface<SavedLevelCase> {};

// Play loads whatever level is saved; a saved level that names no level scene plays the first
// level with one log line, and the entry stays as it was for the reset or the next win to mend.
// The one line is all the menu says about it, though the play button has read the level too.
TEST_P(MainMenuSavedLevelTest, PlayLoadsASavedLevelAndTheFirstLevelForOneThatNamesNone) {
  const SavedLevelCase& c = GetParam();
  SaveEntry("LevelProgression", c.stored);
  OpenMenuAndDrawRoster();
  // The lines logged while opening are kept before the log is cleared, because the menu may
  // already have reported the level by then. They are joined with Play's lines further down, so
  // the count covers both phases.
  std::vector<LogLine> lines = log.lines();
  log.Clear();
  ASSERT_TRUE(UIEventSystem::PressButton("PlayButton"));
  Frame();
  EXPECT_EQ(engine->sceneManager().activeScene().buildIndex(), c.loads);
  EXPECT_TRUE(log.Contains(std::to_string(c.loads), LogLevel::Info));
  lines.insert(lines.end(), log.lines().begin(), log.lines().end());
  int warnings = 0, levelWarnings = 0;
  for (const LogLine& line : lines) {
    if (line.level != LogLevel::Warning) continue;
    ++warnings;
    levelWarnings += line.text.find("LevelProgression") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(warnings, c.warnings);
  // Both counters must equal the same number: the first shows that nothing else was warned about,
  // the second that the warning names the level's entry.
  EXPECT_EQ(levelWarnings, c.warnings);
  // The comparison covers the type as well as the value, so the text "5" must still be text and
  // not have become the number 5.
  EXPECT_EQ(HeldEntry("LevelProgression"), c.stored);
  // These checks apply to each logged line, not just to warnings. A saved text with a line break
  // must not split a line, 5000 digits must be shortened, and the shortening must not cut a
  // character in half.
  for (const LogLine& line : lines) {
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << "one line, whatever the file holds";
    EXPECT_LT(line.text.size(), 200u) << line.text;
    EXPECT_TRUE(WholeUtf8(line.text)) << line.text;
  }
}

// Index 0 is the menu's own scene, so a saved 0 falls back to 2, while 1 is loaded as saved.
// Digits stored as text are not converted. In the accented case the leading x puts the two-byte
// letters at odd offsets, so a cut at an even number of bytes would split one.
INSTANTIATE_TEST_SUITE_P(Saved, MainMenuSavedLevelTest,
                         ::testing::Values(SavedLevelCase{"Training", 1, 1, 0}, SavedLevelCase{"First", 2, 2, 0},
                                           SavedLevelCase{"Thirtieth", 30, 30, 0}, SavedLevelCase{"MainMenu", 0, 2, 1},
                                           SavedLevelCase{"Negative", -1, 2, 1},
                                           SavedLevelCase{"Lowest", std::numeric_limits<std::int32_t>::min(), 2, 1},
                                           SavedLevelCase{"TextNumber", std::string("5"), 2, 1},
                                           SavedLevelCase{"EmptyText", std::string(""), 2, 1},
                                           SavedLevelCase{"TextOverTwoLines", std::string("4\n5"), 2, 1},
                                           SavedLevelCase{"LongText", std::string(5000, '9'), 2, 1},
                                           SavedLevelCase{"LongAccentedText", "x" + Repeated("\u00e9", 60), 2, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

// The reset itself plays no click: the buttons of its question do.
TEST_F(MainMenuTest, TheResetOnlyWritesTheLevelAndPlaysNoClick) {
  OpenMenuAndDrawRoster();
  const std::size_t writesBefore = store->writeCount();
  // Stopping the sound first means that a click heard afterwards can only have been started by the
  // reset itself. The method is called directly because pressing the buttons would click.
  Click().Stop();
  menu->ResertLevelProgression();
  EXPECT_EQ(PlayerPrefs::GetInt("LevelProgression"), 1);
  EXPECT_EQ(store->writeCount(), writesBefore + 1);
  EXPECT_FALSE(Click().isPlaying());
}

TEST_F(MainMenuTest, TheResetButtonAsksFirstAndOnlyReplayWritesTheLevel) {
  PlayerPrefs::SetInt("LevelProgression", 6);
  OpenMenuAndDrawRoster();
  // The counts are taken after opening, which writes missing defaults. The total and the count for
  // this key must both grow by one, which shows that the single write was the level's.
  const std::size_t writesBefore = store->writeCount();
  const int levelWritesBefore = store->WritesOf("LevelProgression");
  ASSERT_TRUE(UIEventSystem::PressButton("ResetButton"));
  EXPECT_TRUE(Shown(menu->resetQuestion));
  Wait(0.5);
  EXPECT_EQ(store->writeCount(), writesBefore);
  ASSERT_TRUE(UIEventSystem::PressButton("ResetReplayButton"));
  EXPECT_EQ(PlayerPrefs::GetInt("LevelProgression"), 1);
  EXPECT_EQ(store->writeCount(), writesBefore + 1);
  EXPECT_EQ(store->WritesOf("LevelProgression"), levelWritesBefore + 1);
  Wait(0.3);
  EXPECT_FALSE(Shown(menu->resetQuestion));
}

TEST_F(MainMenuTest, SelectingALockedCharacterMarksItSeenOnceAndOffersTheUnlockButton) {
  OpenMenuAndDrawRoster();
  Select(ModelIDs::hero);
  // Selecting a locked character for the first time saves "False", meaning seen but not owned. The
  // saved choice stays at the goalkeeper, although the display and currentlySelectedModel move to
  // the hero.
  EXPECT_EQ(PlayerPrefs::GetString("Hero"), "False");
  EXPECT_EQ(PlayerPrefs::GetInt("ChoosenCharacter"), 7);
  EXPECT_TRUE(UnlockButtonShown());
  EXPECT_EQ(DisplayName(), DisplayNameOf(ModelIDs::hero));
  EXPECT_EQ(menu->currentlySelectedModel, ModelIDs::hero);
  EXPECT_EQ(menu->currentlySelectedModelOBJ.get(), DisplayModel());
  EXPECT_EQ(menu->unlockCost->text, "$" + std::to_string(game::RosterPrices::Of(ModelIDs::hero)));

  // Leaving the hero and coming back must not write the entry again, so WritesOf stays at 1.
  Select(ModelIDs::goalkeeper);
  Select(ModelIDs::hero);
  EXPECT_EQ(store->WritesOf("Hero"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("Hero"), "False");
  EXPECT_TRUE(UnlockButtonShown());
}

TEST_F(MainMenuTest, SelectingAnUnlockedCharacterChoosesItAtOnceForFree) {
  PlayerPrefs::SetString("Skier", "True");
  PlayerPrefs::SetInt("Gold", 77);
  OpenMenuAndDrawRoster();
  Select(ModelIDs::hero);  // a locked one first: the button shows
  Select(ModelIDs::skier);
  EXPECT_EQ(PlayerPrefs::GetInt("ChoosenCharacter"), static_cast<int>(ModelIDs::skier));
  EXPECT_FALSE(UnlockButtonShown());
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 77);
  EXPECT_EQ(DisplayName(), DisplayNameOf(ModelIDs::skier));
}

TEST_F(MainMenuTest, EachSelectionLeavesExactlyOneDisplayModelEvenWithinOneFrame) {
  OpenMenuAndDrawRoster();
  // No frame runs between the three presses, so each selection has to replace a model put up in
  // the same frame. The newest must be on display at once; the number of children is checked after
  // a frame, by when the replaced models have to be gone.
  ASSERT_TRUE(PressCard(ModelIDs::amazon));
  ASSERT_TRUE(PressCard(ModelIDs::boxer));
  ASSERT_TRUE(PressCard(ModelIDs::tennis));
  EXPECT_EQ(DisplayName(), DisplayNameOf(ModelIDs::tennis));
  Frame();
  EXPECT_EQ(menu->spawnLocation->transform().childCount(), 1u);
  EXPECT_EQ(DisplayName(), DisplayNameOf(ModelIDs::tennis));
}

TEST_F(MainMenuTest, TheModelPutOnDisplayCheers) {
  OpenMenuAndDrawRoster();
  Select(ModelIDs::karate);
  Frames(3);
  Animator* animator = DisplayModel()->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->IsInState("Cheer")) << animator->currentStateName();
}

TEST_F(MainMenuTest, BuyingWithExactlyThePriceUnlocksChoosesAndEmptiesTheBalance) {
  const int price = game::RosterPrices::Of(ModelIDs::footballer);
  // A balance equal to the price is the lowest that may buy, so a strict comparison in the
  // purchase would fail here.
  PlayerPrefs::SetInt("Gold", price);
  OpenMenuAndDrawRoster();
  Select(ModelIDs::footballer);
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockButton"));
  EXPECT_EQ(menu->unlockInfo->text, "Unlock " + DisplayNameOf(ModelIDs::footballer) + "?");
  log.Clear();
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockYesButton"));

  EXPECT_EQ(log.Count("wat0"), 1);
  EXPECT_EQ(log.Count("wat"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("Footballer"), "True");
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("ChoosenCharacter"), static_cast<int>(ModelIDs::footballer));
  EXPECT_EQ(CoinCounter(), "0");
  EXPECT_TRUE(ShowsBanner(ModelIDs::footballer));
  EXPECT_FALSE(ShowsLock(ModelIDs::footballer));
  EXPECT_TRUE(Shown(menu->popUpMessage2));
  EXPECT_FALSE(Shown(menu->popUpMessage));
  EXPECT_EQ(menu->popUpMessage2Text->text, "You Have Unlocked The FootBaller!");
  EXPECT_FALSE(UnlockButtonShown());

  // The two pop-ups close at different times: the question is gone within 0.3 s, while the message
  // stays up until its own delayed close. The two waits add up to 2.3 s, enough for that close to
  // have run.
  Wait(0.3);
  EXPECT_FALSE(Shown(menu->acknowledgementGameObject));
  EXPECT_TRUE(Shown(menu->popUpMessage2));
  Wait(2.0);
  EXPECT_FALSE(Shown(menu->popUpMessage2));
  EXPECT_FALSE(UnlockButtonShown());
}

TEST_F(MainMenuTest, OneCoinShortShowsThePopUpSavesNothingAndOffersTheButtonAgain) {
  // One coin below the price is the highest balance that must be refused, the other side of the
  // boundary tested above.
  PlayerPrefs::SetInt("Gold", game::RosterPrices::Of(ModelIDs::footballer) - 1);
  OpenMenuAndDrawRoster();
  Select(ModelIDs::footballer);
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockButton"));
  // The snapshot is taken after the selection, because selecting a locked character already saves
  // its "False" entry. From here on a refused purchase must change nothing.
  const auto before = store->Snapshot();
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockYesButton"));

  EXPECT_EQ(store->Snapshot(), before);
  EXPECT_TRUE(Shown(menu->popUpMessage));
  EXPECT_FALSE(Shown(menu->popUpMessage2));
  EXPECT_FALSE(menu->popUpMessageText->text.empty());
  EXPECT_TRUE(UnlockButtonShown());
  EXPECT_TRUE(ShowsLock(ModelIDs::footballer));
  Wait(2.3);
  EXPECT_FALSE(Shown(menu->popUpMessage));
  EXPECT_FALSE(Shown(menu->acknowledgementGameObject));
  EXPECT_TRUE(UnlockButtonShown());
}

TEST_F(MainMenuTest, ThePriceChargedIsTheSelectedEntrysWhateverEntryTheHandlerGot) {
  PlayerPrefs::SetInt("Gold", 5000);
  OpenMenuAndDrawRoster();
  // The roller's handler is given the amazon's entry. The price label follows the entry, but the
  // selection follows the handler, so Unlock charges the roller's price and unlocks the roller.
  // The amazon gets no saved entry at all, not even "False".
  menu->ChangeToRoller(Entry(ModelIDs::amazon));
  EXPECT_EQ(menu->unlockCost->text, "$" + std::to_string(game::RosterPrices::Of(ModelIDs::amazon)));
  menu->Unlock();
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 5000 - game::RosterPrices::Of(ModelIDs::roller));
  EXPECT_EQ(PlayerPrefs::GetString("Roller"), "True");
  EXPECT_FALSE(PlayerPrefs::HasKey("Amazon"));
}

TEST_F(MainMenuTest, OpeningAndClosingTheAcknowledgementLeavesTheUnlockButtonVisible) {
  OpenMenuAndDrawRoster();
  Select(ModelIDs::clown);
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockButton"));
  EXPECT_TRUE(Shown(menu->acknowledgementGameObject));
  EXPECT_FALSE(UnlockButtonShown());
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockNoButton"));
  // The unlock button must be back as soon as No is pressed, before the pop-up has finished
  // closing, and must still be there once it has.
  EXPECT_TRUE(UnlockButtonShown());
  Wait(0.3);
  EXPECT_FALSE(Shown(menu->acknowledgementGameObject));
  EXPECT_TRUE(UnlockButtonShown());
}

TEST_F(MainMenuTest, TheDelayedCloseAfterAControlClosedThePopUpOnlyClicks) {
  OpenMenuAndDrawRoster();
  Select(ModelIDs::clown);
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockButton"));
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockYesButton"));
  // The failed purchase schedules a close about two seconds later, and pressing OK does not cancel
  // it. The times below are measured from this moment so that the test can watch just the window
  // in which that call arrives.
  const double failedAt = engine->time().time;
  Wait(0.5);
  ASSERT_TRUE(UIEventSystem::PressButton("NotEnoughCoinsOkButton"));
  Wait(0.5);
  ASSERT_FALSE(Shown(menu->popUpMessage));

  while (engine->time().time < failedAt + 1.9) Frame();
  // The sound is stopped just before the delayed call is due, so a click from the OK button cannot
  // be mistaken for it.
  Click().Stop();
  const auto before = store->Snapshot();
  bool clicked = false;
  // The sound is sampled after each frame between 1.9 and 2.1 s, since a short click could be over
  // by the end of the window.
  while (engine->time().time < failedAt + 2.1) {
    Frame();
    clicked = clicked || Click().isPlaying();
  }
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(Shown(menu->popUpMessage));
  EXPECT_FALSE(Shown(menu->popUpMessage2));
  EXPECT_TRUE(UnlockButtonShown());
  EXPECT_EQ(store->Snapshot(), before);
}

TEST_F(MainMenuTest, PopUpCloseClosesTheNotEnoughCoinsPopUpFirst) {
  OpenMenuAndDrawRoster();
  menu->popUpMessage->SetActive(true);
  menu->popUpMessage2->SetActive(true);
  // One call closes one pop-up. With both open the second must stay, so the order in which
  // PopUpClose looks at them matters.
  menu->PopUpClose();
  Wait(0.3);
  EXPECT_FALSE(Shown(menu->popUpMessage));
  EXPECT_TRUE(Shown(menu->popUpMessage2));
}

TEST_F(MainMenuTest, OpeningTheSelectionWindowPutsTheChosenCharacterBackOnDisplay) {
  OpenMenuAndDrawRoster();
  Select(ModelIDs::hockey);
  ASSERT_EQ(DisplayName(), DisplayNameOf(ModelIDs::hockey));
  ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
  EXPECT_EQ(DisplayName(), DisplayNameOf(ModelIDs::goalkeeper));
  // The display and the selection part here: the window shows the saved choice, while the selected
  // model is still the hockey player. Code that uses currentlySelectedModel must not take it for
  // the model on display.
  EXPECT_EQ(menu->currentlySelectedModel, ModelIDs::hockey);
  EXPECT_TRUE(UnlockButtonShown());  // left as it was
}

TEST_F(MainMenuTest, TheWindowsSlideBetweenTheScreensAndTheBackButtonKeepsTheModel) {
  OpenMenuAndDrawRoster();
  ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
  Wait(0.5);
  EXPECT_TRUE(menu->mainMenuWindow->IsInState("Off"));
  EXPECT_TRUE(menu->CharacterSelectionWindow->IsInState("On"));
  // The amazon is locked, so she is shown without being chosen. Going back keeps her on display,
  // whereas opening the window puts the chosen character back.
  Select(ModelIDs::amazon);
  ASSERT_TRUE(UIEventSystem::PressButton("BackButton"));
  Wait(0.5);
  EXPECT_TRUE(menu->mainMenuWindow->IsInState("On"));
  EXPECT_TRUE(menu->CharacterSelectionWindow->IsInState("Off"));
  EXPECT_EQ(DisplayName(), DisplayNameOf(ModelIDs::amazon));
}

TEST_F(MainMenuTest, GiveCoinsAddsFiveHundredAndShowsTheThankYou) {
  PlayerPrefs::SetInt("Gold", 120);
  OpenMenuAndDrawRoster();
  GameObject& thanks = scene->CreateGameObject("ThankYouStandIn");
  // The object starts inactive and takes the pop-up's place after the menu has opened, so only
  // GiveCoins can have switched it on.
  thanks.SetActive(false);
  menu->popupTyForWatchingAd = thanks;
  menu->GiveCoins();
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 620);
  EXPECT_EQ(CoinCounter(), "620");
  EXPECT_TRUE(thanks.activeSelf());
}

TEST_F(MainMenuTest, AddAndRemoveGoldChangeTheBalanceAndTheCounter) {
  PlayerPrefs::SetInt("Gold", 10);
  OpenMenu();
  // The steps build on each other: 10 + 25 is 35, then 35 - 30 is 5. A counter that was not
  // refreshed after either call would show the wrong number.
  menu->AddGold(25);
  EXPECT_EQ(CoinCounter(), "35");
  menu->RemoveGold(30);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 5);
  EXPECT_EQ(CoinCounter(), "5");
}

// The game never saves a debt: taking more than the balance leaves nothing, and no log line
// about a damaged save follows from the game's own write.
TEST_F(MainMenuTest, RemovingMoreThanTheBalanceLeavesNothing) {
  PlayerPrefs::SetInt("Gold", 35);
  OpenMenu();
  log.Clear();
  // 35 - 40 would be -5, and 0 is saved instead. A negative balance would count as damaged the
  // next time the menu read it.
  menu->RemoveGold(40);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 0);
  EXPECT_EQ(CoinCounter(), "0");
  EXPECT_FALSE(log.Contains("Gold", LogLevel::Error));
}

// Only a damaged save holds such a balance: a reward on top of it stays at the top of the range.
TEST_F(MainMenuTest, ARewardOnABalanceAtTheTopOfTheRangeStaysThere) {
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  // The reward of 500 would pass the top of the 32-bit range by 400. Adding it directly would
  // overflow a signed integer, which is undefined in C++, so the sum has to be limited before it
  // is stored.
  PlayerPrefs::SetInt("Gold", kTop - 100);
  OpenMenu();
  menu->GiveCoins();
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), kTop);
  EXPECT_EQ(CoinCounter(), std::to_string(kTop));
}

// An unlock entry as an edited or damaged save may hold it, and the lines it is worth: "False" is
// the game's own word for a character seen in the roster and still locked.
struct LockedEntry {
  const char* name;
  StoredEntry stored;
  int warningLines;
  friend void PrintTo(const LockedEntry& c, std::ostream* os) { *os << c.name; }
};

// An unlock needs the exact text "True": another case, a trailing space or the number 1 does not
// count. These rows cost one warning each, while "False" is a regular value and costs none.
const LockedEntry kLockedEntries[] = {
    {"SeenLocked", std::string("False"), 0}, {"LowerCase", std::string("true"), 1},
    {"UpperCase", std::string("TRUE"), 1},   {"TrailingSpace", std::string("True "), 1},
    {"Empty", std::string(""), 1},           {"Garbage", std::string("garbage"), 1},
    {"Number", std::int32_t{5}, 1},          {"NumberOne", std::int32_t{1}, 1},
};

class MainMenuLockedEntryTest : public MainMenuTest,
                                public ::testing::WithParamInterface<std::tuple<ModelIDs, LockedEntry>> {
 protected:
  ModelIDs character() const { return std::get<0>(GetParam()); }
  const LockedEntry& entry() const { return std::get<1>(GetParam()); }
};

// Anything but "True" reads as locked, for the goalkeeper of the first start too; the menu reads
// the entry as it draws the roster and at each selection, and reports it once.
TEST_P(MainMenuLockedEntryTest, ReadsAsLockedStaysAsItIsAndIsReportedOnce) {
  const std::string key(game::CharacterOf(character()).unlockKey);
  SaveEntry(key.c_str(), entry().stored);
  OpenMenuAndDrawRoster();
  EXPECT_TRUE(ShowsLock(character()));
  EXPECT_FALSE(ShowsBanner(character()));
  // Selecting twice makes the menu read the entry again, which must not add a second warning.
  Select(character());
  Select(character());
  EXPECT_TRUE(UnlockButtonShown());
  // Selecting a locked character without an entry saves "False", but an entry that exists must
  // stay, even a damaged one.
  EXPECT_EQ(HeldEntry(key.c_str()), entry().stored);
  EXPECT_EQ(PlayerPrefs::GetInt("ChoosenCharacter"), 7);
  EXPECT_EQ(WarningLines(log), entry().warningLines);
  // The total above and this count for the key must be equal, so no warning about another entry
  // can hide in the total.
  EXPECT_EQ(WarningLines(log, "Saved \"" + key + "\" holds "), entry().warningLines);
}

INSTANTIATE_TEST_SUITE_P(Entries, MainMenuLockedEntryTest,
                         ::testing::Combine(::testing::Values(ModelIDs::baseball, ModelIDs::goalkeeper),
                                            ::testing::ValuesIn(kLockedEntries)),
                         [](const auto& param) {
                           // GoogleTest needs a unique name for each of the 16 combinations, so
                           // the character's key and the entry's name are joined, as in
                           // "GoalkeeperEmpty".
                           return std::string(game::CharacterOf(std::get<0>(param.param)).unlockKey) +
                                  std::get<1>(param.param).name;
                         });

// Where QuitGame is called from.
enum class QuitFrom {
  MainWindow,
  QuitQuestion,  // which stays up: only its own Quit ends the game
  LockedCharacterShown,
};
struct QuitFromCase {
  const char* name;
  QuitFrom place;
  friend void PrintTo(const QuitFromCase& c, std::ostream* os) { *os << c.name; }
};

class MainMenuQuitGameTest : public MainMenuTest, public ::testing::WithParamInterface<QuitFromCase> {
 protected:
  // The helper has to return void, because ASSERT_TRUE returns from the function it stands in
  // without a value.
  void Reach(QuitFrom place) {
    switch (place) {
      case QuitFrom::MainWindow: break;
      case QuitFrom::QuitQuestion: PressBackKey(); break;
      case QuitFrom::LockedCharacterShown:
        ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
        Select(ModelIDs::hero);
        break;
    }
  }
  // What the player sees: where the two screens stand and every label on screen.
  std::vector<std::string> Screens() {
    // The result is a flat list compared element by element, so the test also relies on the labels
    // being found in the same order both times.
    std::vector<std::string> seen{"main window " + menu->mainMenuWindow->currentStateName(),
                                  "character window " + menu->CharacterSelectionWindow->currentStateName()};
    for (Text* text : scene->FindObjectsOfType<Text>()) seen.push_back(text->gameObject().name() + ": " + text->text);
    return seen;
  }
};

TEST_P(MainMenuQuitGameTest, LeavesTheGameRunningAndChangesNothing) {
  PlayerPrefs::SetInt("Gold", 80);
  OpenMenuAndDrawRoster();
  Reach(GetParam().place);
  // Slides and pop-ups get a second to settle before the state is recorded; otherwise their own
  // movement would look like a change made by QuitGame.
  Wait(1.0);
  const auto saved = store->Snapshot();
  const auto screens = Screens();
  const GameObject* model = DisplayModel();
  Click().Stop();

  menu->QuitGame();
  EXPECT_FALSE(Click().isPlaying());
  // The click is checked at once, the rest after another second, so that a delayed effect of the
  // call would show up too.
  Wait(1.0);
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(store->Snapshot(), saved);
  EXPECT_EQ(Screens(), screens);
  // The pointers are compared, so putting up a new copy of the same model would count as a change.
  EXPECT_EQ(DisplayModel(), model);
  EXPECT_EQ(engine->sceneManager().activeScene().buildIndex(), 0);
  EXPECT_EQ(game::MainMenu::Instance.get(), menu);
}

INSTANTIATE_TEST_SUITE_P(From, MainMenuQuitGameTest,
                         ::testing::Values(QuitFromCase{"MainWindow", QuitFrom::MainWindow},
                                           QuitFromCase{"QuitQuestion", QuitFrom::QuitQuestion},
                                           QuitFromCase{"LockedCharacterShown", QuitFrom::LockedCharacterShown}),
                         [](const auto& test) { return std::string(test.param.name); });

struct DamagedChoice {
  const char* name;
  StoredEntry saved;
  friend void PrintTo(const DamagedChoice& c, std::ostream* os) { *os << c.name; }
};

class MainMenuDamagedChoiceTest : public MainMenuTest, public ::testing::WithParamInterface<DamagedChoice> {};

// A number outside the roster and a text are treated alike. Even the text "3", which as a number
// would be the clown, falls back to the goalkeeper. Expecting one warning in total also rules out
// a second report when the entry is read again.
TEST_P(MainMenuDamagedChoiceTest, ACharacterOutsideTheRosterShowsTheGoalkeeperWithOneLogLine) {
  SaveEntry("ChoosenCharacter", GetParam().saved);
  OpenMenuAndDrawRoster();
  EXPECT_EQ(WarningLines(log), 1);
  EXPECT_TRUE(AWarningMentions("ChoosenCharacter"));
  EXPECT_EQ(DisplayName(), DisplayNameOf(ModelIDs::goalkeeper));
  EXPECT_EQ(HeldEntry("ChoosenCharacter"), GetParam().saved);  // nothing is lost
}

// Text read as a number would be 0, the amazon, whom nobody unlocked at the first start.
INSTANTIATE_TEST_SUITE_P(Values, MainMenuDamagedChoiceTest,
                         ::testing::Values(DamagedChoice{"Seventeen", 17}, DamagedChoice{"Negative", -1},
                                           DamagedChoice{"Huge", 1 << 30}, DamagedChoice{"Letter", std::string("x")},
                                           DamagedChoice{"TextNumber", std::string("3")},
                                           DamagedChoice{"EmptyText", std::string("")}),
                         [](const auto& test) { return std::string(test.param.name); });

struct SavedGoldCase {
  const char* name;
  StoredEntry stored;
  std::int32_t balance;  // as the menu counts it
  int warnings;          // log lines about the balance
  friend void PrintTo(const SavedGoldCase& c, std::ostream* os) { *os << c.name; }
};

class MainMenuSavedGoldTest : public MainMenuTest, public ::testing::WithParamInterface<SavedGoldCase> {};

// A balance the game never writes (text, a debt) counts as nothing with one log line, however
// often the menu reads it; the entry stays until the menu writes a balance of its own, which a
// watched advertisement adds on top of nothing and a purchase cannot be paid from.
TEST_P(MainMenuSavedGoldTest, ADamagedBalanceCountsAsNothingWithOneLogLine) {
  const SavedGoldCase& c = GetParam();
  SaveEntry("Gold", c.stored);
  OpenMenuAndDrawRoster();
  EXPECT_EQ(CoinCounter(), std::to_string(c.balance));
  EXPECT_EQ(HeldEntry("Gold"), c.stored);

  // The purchase is tried with each balance in the table, so the footballer's price has to stay
  // above the largest of them, 40. A refused purchase must leave even a damaged entry untouched.
  Select(ModelIDs::footballer);
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockButton"));
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockYesButton"));
  EXPECT_TRUE(Shown(menu->popUpMessage)) << "not enough coins";
  EXPECT_NE(PlayerPrefs::GetString("Footballer"), "True");
  EXPECT_EQ(HeldEntry("Gold"), c.stored);

  menu->GiveCoins();
  // The reward is added to the balance as counted, not as stored: a debt of -50 counts as 0 and
  // becomes 500, not 450, while 40 becomes 540. The entry is now a number, even where it was text
  // before.
  EXPECT_EQ(HeldEntry("Gold"), StoredEntry{c.balance + menu->CoinsForRewardedAd()});
  EXPECT_EQ(CoinCounter(), std::to_string(c.balance + menu->CoinsForRewardedAd()));
  // The warnings are counted last, after the menu has read the balance for the counter, the
  // purchase and the reward, so a report repeated on any of these reads would show.
  EXPECT_EQ(WarningLines(log), c.warnings);
  EXPECT_EQ(WarningLines(log, "\"Gold\""), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Saved, MainMenuSavedGoldTest,
                         ::testing::Values(SavedGoldCase{"Nothing", 0, 0, 0}, SavedGoldCase{"Some", 40, 40, 0},
                                           SavedGoldCase{"Debt", -50, 0, 1},
                                           SavedGoldCase{"Lowest", std::numeric_limits<std::int32_t>::min(), 0, 1},
                                           SavedGoldCase{"TextNumber", std::string("500"), 0, 1},
                                           SavedGoldCase{"Text", std::string("lots"), 0, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MainMenuTest, TheFirstMenuStaysTheInstance) {
  OpenMenu();
  // The second menu is added while the first is alive, so its start-up must leave an Instance that
  // is already set alone.
  game::MainMenu& second = scene->CreateGameObject("Second").AddComponent<game::MainMenu>();
  EXPECT_EQ(game::MainMenu::Instance.get(), menu);
  EXPECT_NE(&second, menu);
}

TEST_F(MainMenuTest, ThePrivacyControlOpensThePrivacyPage) {
  auto opener = std::make_shared<RecordingUrlOpener>();
  // The recording opener has to be in place before the button is pressed; it notes the address,
  // which the test then compares.
  Application::SetUrlOpener(opener);
  OpenMenu();
  ASSERT_TRUE(UIEventSystem::PressButton("PrivacyButton"));
  // This is an ASSERT because the next line reads the first element, which must not happen on an
  // empty list.
  ASSERT_EQ(opener->opened().size(), 1u);
  EXPECT_EQ(opener->opened()[0], build_settings::kPrivacyPolicyUrl);
}

TEST_F(MainMenuTest, AnUnknownDelayedCallIsLoggedAndIgnored) {
  OpenMenu();
  menu->Invoke("PopUpOpen", 0.1f);
  // No frame runs after Invoke, so the unknown name has to be reported when the call is scheduled,
  // not when its 0.1 s are over.
  EXPECT_TRUE(AnErrorMentions("PopUpOpen"));
}

}  // namespace
}  // namespace ll::test
