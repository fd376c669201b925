/*
 * Drives the save-trouble notice through a store whose reported trouble can be switched at will,
 * and checks when the card comes up, fades and stays away. The fixture hands the store to
 * PlayerPrefs, keeps a raw pointer to it and then puts a notice on a fresh canvas. The tests
 * switch the trouble, let frames pass and read the card and its fade back from the notice; a
 * switch is seen only once a frame has run.
 */
#include "game/ui/SaveTroubleNotice.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/InterfaceKit.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

// Saved progress whose trouble the test switches, as a disk that fills and is freed would.
class TroubledStore final : public KeyValueStore {
 public:
  SaveTrouble trouble = SaveTrouble::None;

  bool HasKey(std::string_view key) const override { return entries_.HasKey(key); }
  std::optional<std::int32_t> GetInt(std::string_view key) const override { return entries_.GetInt(key); }
  std::optional<std::string> GetString(std::string_view key) const override { return entries_.GetString(key); }
  void SetInt(std::string_view key, std::int32_t value) override { entries_.SetInt(key, value); }
  void SetString(std::string_view key, std::string_view value) override { entries_.SetString(key, value); }
  SaveTrouble Trouble() const override { return trouble; }

 private:
  MemoryStore entries_;
};

class SaveTroubleNoticeTest : public SceneFixture {
 protected:
  SaveTroubleNoticeTest() {
    auto owned = std::make_unique<TroubledStore>();
    // Taken before the move: afterwards the unique_ptr here is empty, and the tests still have to
    // reach the trouble.
    store = owned.get();
    PlayerPrefs::UseStore(std::move(owned));
    notice = &OnACanvas();
  }

  game::SaveTroubleNotice& OnACanvas() {
    GameObject& root = scene->CreateGameObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    return game::AddSaveTroubleNotice(root.transform());
  }
  // A missing card counts as not shown, and so does one under an inactive parent.
  bool CardShown() const { return notice->card && notice->card->activeInHierarchy(); }
  // Counts 60 frames to the second and drops any fraction: 0.99 s gives 59 frames.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f)); }

  TroubledStore* store = nullptr;
  game::SaveTroubleNotice* notice = nullptr;
};

TEST_F(SaveTroubleNoticeTest, NothingShowsWhileProgressIsSaved) {
  Seconds(10.0f);
  EXPECT_FALSE(CardShown());
}

TEST_F(SaveTroubleNoticeTest, AFullDiskIsToldOnceForAFewSecondsThenTheCardFades) {
  Frame();
  store->trouble = SaveTrouble::DiskFull;
  Frame();
  ASSERT_TRUE(CardShown());
  EXPECT_NE(notice->message->text.find("the disk is full"), std::string::npos) << notice->message->text;
  EXPECT_FLOAT_EQ(notice->fade->alpha, 1.0f);

  // Stops half way through the fade, so alpha should be near 0.5; the tolerance leaves room for a
  // few frames.
  Seconds(game::SaveTroubleNotice::kShownSeconds + game::SaveTroubleNotice::kFadeSeconds / 2.0f);
  EXPECT_TRUE(CardShown());
  EXPECT_NEAR(notice->fade->alpha, 0.5f, 0.1f);

  Seconds(game::SaveTroubleNotice::kFadeSeconds);
  EXPECT_FALSE(CardShown());
  Seconds(30.0f);  // the disk is still full: the player was told
  EXPECT_FALSE(CardShown());
}

TEST_F(SaveTroubleNoticeTest, ThePlayerIsNotToldAgainOnTheNextScreen) {
  store->trouble = SaveTrouble::ReadOnly;
  Frame();
  ASSERT_TRUE(CardShown());
  Seconds(10.0f);
  // A new notice over the same unchanged trouble: it has to learn from outside itself that the
  // player was told.
  game::SaveTroubleNotice& next = OnACanvas();
  Seconds(1.0f);
  EXPECT_FALSE(next.showing());
}

TEST_F(SaveTroubleNoticeTest, APausedGameStillSeesTheCardGo) {
  store->trouble = SaveTrouble::DiskFull;
  Frame();
  // Scaled time stands still from here, so the card can go only by unscaled time.
  Time::setTimeScale(0.0f);
  Seconds(game::SaveTroubleNotice::kShownSeconds + game::SaveTroubleNotice::kFadeSeconds + 0.2f);
  EXPECT_FALSE(CardShown());
  // The scale is static, so it is put back here; the EXPECT above, unlike an ASSERT, still reaches
  // this line when it fails.
  Time::setTimeScale(1.0f);
}

// Saving worked again in between, so the disk filling up a second time is news.
TEST_F(SaveTroubleNoticeTest, ATroubleThatCameBackIsToldAgain) {
  store->trouble = SaveTrouble::DiskFull;
  Seconds(10.0f);
  store->trouble = SaveTrouble::None;
  // Without this frame the notice would never see the trouble gone, and the disk would look full
  // all along.
  Frame();
  store->trouble = SaveTrouble::DiskFull;
  Frame();
  EXPECT_TRUE(CardShown());
}

}  // namespace
}  // namespace ll::test
