#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/SqliteStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/game/menu/MenuFixture.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

// The save file, with a count of the writes it was asked for: a write of a value the file holds
// already leaves its bytes as they were, and must not happen either.
class CountedFileStore final : public KeyValueStore {
 public:
  // Takes over the open file. It must not be null, since the methods use it unchecked; UseSaveFile
  // asserts that first.
  explicit CountedFileStore(std::unique_ptr<SqliteStore> file) : file_(std::move(file)) {}
  bool HasKey(std::string_view key) const override { return file_->HasKey(key); }
  std::optional<std::int32_t> GetInt(std::string_view key) const override { return file_->GetInt(key); }
  std::optional<std::string> GetString(std::string_view key) const override { return file_->GetString(key); }
  void SetInt(std::string_view key, std::int32_t value) override {
    // Counted on the request, before the file store sees it, so the count does not depend on
    // whether the value differs from the one held.
    ++writes_;
    file_->SetInt(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    ++writes_;
    file_->SetString(key, value);
  }
  SaveTrouble Trouble() const override { return file_->Trouble(); }
  void Settle() override { file_->Settle(); }
  int writes() const { return writes_; }

 private:
  std::unique_ptr<SqliteStore> file_;
  int writes_ = 0;
};

// The menu over a real save file: what a player's answer to the reset question leaves on disk.
// The file is closed before it is read, so only what reached it counts.
class ResetQuestionTest : public MenuFixture {
 protected:
  // The menu's label shows one less than the saved number: 6 reads "Level 5", and the 1 left by a
  // replay reads "Training".
  static constexpr std::int32_t kSavedLevel = 6;  // level 5
  static constexpr std::int32_t kSavedGold = 900;

  ResetQuestionTest() {
    // A player some way into the game: a level, coins and a bought character on disk.
    UseSaveFile();
    // These go through PlayerPrefs, so the file has to be the current store by now, and closing it
    // afterwards lets each test start from a finished file.
    PlayerPrefs::SetInt("LevelProgression", kSavedLevel);
    PlayerPrefs::SetInt("Gold", kSavedGold);
    PlayerPrefs::SetInt("ChoosenCharacter", static_cast<int>(game::ModelIDs::clown));
    PlayerPrefs::SetString("Clown", "True");
    PlayerPrefs::SetString("Goalkeeper", "True");
    CloseSaveFile();
  }

  void UseSaveFile() {
    std::unique_ptr<SqliteStore> opened = SqliteStore::Open(file, SqliteSync::Full);
    ASSERT_NE(opened, nullptr);
    auto counted = std::make_unique<CountedFileStore>(std::move(opened));
    // The pointer is taken before the move, which leaves counted empty.
    fileStore = counted.get();
    PlayerPrefs::UseStore(std::move(counted));
    store = nullptr;  // the fixture's counting store is gone
  }
  void CloseSaveFile() {
    // Cleared before the store is replaced, so it does not outlast the object it points at. The
    // memory store then catches any later write, which keeps the file as it is.
    fileStore = nullptr;
    PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
  }

  // The database and whatever journal lies beside it, byte for byte.
  std::string FileBytes() const {
    std::string bytes = ReadBytes(file);
    for (const char* companion : {"-wal", "-shm"}) {
      const std::filesystem::path path = file.string() + companion;
      // The companion's name goes in ahead of its bytes, so even an empty journal that appears or
      // vanishes changes the result: an empty "-wal" still adds four characters.
      if (std::filesystem::exists(path)) bytes += std::string(companion) + ReadBytes(path);
    }
    return bytes;
  }

  // Opens the file afresh for one entry, so the answer comes from disk and not from the store the
  // menu used. It leaves the memory store in place, as CloseSaveFile does.
  std::optional<StoredEntry> HeldInFile(const char* key) {
    UseSaveFile();
    std::optional<StoredEntry> held = HeldEntry(key);
    CloseSaveFile();
    return held;
  }

  // Declared ahead of file, whose initialiser needs it; both exist before the constructor body
  // opens the database.
  TempDirectory dir;
  std::filesystem::path file = dir / "progress.sqlite";
  CountedFileStore* fileStore = nullptr;  // while the file is open
};

enum class Answer { None, Cancel, BackKey };

struct NoReplayCase {
  const char* name;
  Answer answer;
  // GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
  // dump raw bytes.
  friend void PrintTo(const NoReplayCase& c, std::ostream* os) { *os << c.name; }
};

class ResetQuestionNoReplayTest : public ResetQuestionTest, public ::testing::WithParamInterface<NoReplayCase> {};

TEST_P(ResetQuestionNoReplayTest, LeavesTheSaveFileAsItWas) {
  // Read while the file is still closed and before the menu opens, so a write made by merely
  // opening the menu would show up too.
  const std::string before = FileBytes();
  UseSaveFile();
  OpenMenuAndDrawRoster();
  ASSERT_TRUE(UIEventSystem::PressButton("ResetButton"));
  Frame();
  ASSERT_TRUE(Shown(menu->resetQuestion));
  switch (GetParam().answer) {
    case Answer::None: break;
    case Answer::Cancel: ASSERT_TRUE(UIEventSystem::PressButton("ResetCancelButton")); break;
    case Answer::BackKey: PressBackKey(); break;
  }
  // Half a second lets a dismissed question go away, and shows that an unanswered one stays up by
  // itself.
  Wait(0.5);
  EXPECT_EQ(Shown(menu->resetQuestion), GetParam().answer == Answer::None);
  EXPECT_FALSE(Shown(menu->resetDoneToast));
  EXPECT_EQ(menu->playLevelInfo->text, "Level 5");
  // Has to be read before CloseSaveFile, which clears fileStore.
  EXPECT_EQ(fileStore->writes(), 0);
  CloseSaveFile();

  // The bytes are compared before HeldInFile, because opening an SQLite database again can itself
  // touch the files beside it.
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(HeldInFile("LevelProgression"), StoredEntry{kSavedLevel});
}

INSTANTIATE_TEST_SUITE_P(Answers, ResetQuestionNoReplayTest,
                         ::testing::Values(NoReplayCase{"NoAnswer", Answer::None},
                                           NoReplayCase{"Cancel", Answer::Cancel},
                                           NoReplayCase{"BackKey", Answer::BackKey}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ResetQuestionTest, ReplayPutsTheTrainingCourseNextOnDiskAndKeepsCoinsAndCharacters) {
  UseSaveFile();
  OpenMenuAndDrawRoster();
  ASSERT_EQ(menu->playLevelInfo->text, "Level 5");
  ASSERT_TRUE(UIEventSystem::PressButton("ResetButton"));
  Frame();
  ASSERT_TRUE(UIEventSystem::PressButton("ResetReplayButton"));
  // Checked with no frame in between: the press itself has to change the label and show the toast.
  EXPECT_EQ(menu->playLevelInfo->text, "Training");
  EXPECT_TRUE(Shown(menu->resetDoneToast));
  Wait(0.5);
  EXPECT_FALSE(Shown(menu->resetQuestion));
  // The one write is the level. Saving the coins again with the same 900 would leave the entries
  // below unchanged but raise this count to 2.
  EXPECT_EQ(fileStore->writes(), 1);
  CloseSaveFile();

  EXPECT_EQ(HeldInFile("LevelProgression"), StoredEntry{1});
  EXPECT_EQ(HeldInFile("Gold"), StoredEntry{kSavedGold});
  EXPECT_EQ(HeldInFile("ChoosenCharacter"), StoredEntry{static_cast<int>(game::ModelIDs::clown)});
  EXPECT_EQ(HeldInFile("Clown"), StoredEntry{std::string("True")});
}

// The text of the label called `name` under `root`, or a note that there is none.
std::string LabelUnder(const GameObject& root, const std::string& name) {
  const Transform* found = root.transform().Find(name);
  const Text* label = found ? found->gameObject().GetComponent<Text>() : nullptr;
  return label ? label->text : "(no label " + name + ")";
}

// What the reset does, the training course next with coins and characters kept, is what its
// button, its question and its confirmation say: nobody presses it expecting a fresh start.
TEST_F(ResetQuestionTest, TheButtonTheQuestionAndTheConfirmationSayTheTrainingComesNextAndNothingIsLost) {
  UseSaveFile();
  OpenMenuAndDrawRoster();
  const GameObject* button = scene->Find("ResetButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(LabelUnder(*button, "Label"), "Replay training");
  ASSERT_TRUE(UIEventSystem::PressButton("ResetButton"));
  Frame();
  EXPECT_EQ(LabelUnder(*menu->resetQuestion, "Question"),
            "Replay the training course?\nYour coins and characters are kept.");
  ASSERT_TRUE(UIEventSystem::PressButton("ResetReplayButton"));
  EXPECT_EQ(LabelUnder(*menu->resetDoneToast, "Message"), "Training course next\nCoins and characters kept");
  CloseSaveFile();
}

TEST_F(ResetQuestionTest, TheConfirmationFadesAfterAWhile) {
  UseSaveFile();
  OpenMenuAndDrawRoster();
  ASSERT_TRUE(UIEventSystem::PressButton("ResetButton"));
  Frame();
  ASSERT_TRUE(UIEventSystem::PressButton("ResetReplayButton"));
  // The two waits bracket the toast's life: still there after 1 second, gone after 3 in all, so
  // its exact length may change within that span.
  Wait(1.0);
  EXPECT_TRUE(Shown(menu->resetDoneToast));
  Wait(2.0);
  EXPECT_FALSE(Shown(menu->resetDoneToast));
  CloseSaveFile();
}

}  // namespace
}  // namespace ll::test
