#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqliteStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "game/audio/SoundManager.h"
#include "engine/input/KeyCode.h"
#include "game/course/AndroidManager.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/race/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsWindow.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/game/course/CourseTestSupport.h"
#include "tests/game/RaceFixture.h"
#include "tests/game/menu/MenuFixture.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

using game::GameSettings;
using game::Setting;
using game::SoundManager;

constexpr std::size_t kMenuMusic = 0;
constexpr std::size_t kClick = 3;

// The real main menu, its mix built sample by sample and a gamepad that records its rumbles.
class SettingsMenuTest : public MenuFixture {
 protected:
  SettingsMenuTest() {
    engine->GetOrAddSystem<AudioMixer>().SetDevice(std::make_unique<NullAudioDevice>());
    Haptics::SetBackend(gamepad);
  }

  void Press(const std::string& name) {
    ASSERT_TRUE(UIEventSystem::PressButton(name)) << name;
    Frame();
  }
  AudioSource& Source(std::size_t index) { return *SoundManager::Instance->audioSource.at(index); }
  // How far a switch lets its part of the game through: 1 fully, 0 not at all.
  float Applied(Setting setting) {
    switch (setting) {
      case Setting::Music: return Source(kMenuMusic).groupGain();
      case Setting::Sounds: return Source(kClick).groupGain();
      case Setting::Vibration: return Haptics::enabled() ? 1.0f : 0.0f;
    }
    return -1.0f;
  }
  game::SettingsWindow& Window() { return *menu->settingsWindow; }
  std::string StateShown(Setting setting) {
    for (const auto& toggle : Window().toggles) {
      if (toggle.setting == setting) return toggle.state->text;
    }
    return "(no toggle)";
  }
  std::optional<StoredEntry> Saved(Setting setting) { return HeldEntry(game::InfoOf(setting).savedKey); }
  bool MixIsSilent() {
    const std::span<const float> block = engine->GetOrAddSystem<AudioMixer>().lastBlock();
    return !block.empty() && std::all_of(block.begin(), block.end(), [](float s) { return s == 0.0f; });
  }

  std::shared_ptr<RecordingHaptics> gamepad = std::make_shared<RecordingHaptics>();
};

// Every switch has the same shape: a toggle in the window, a saved 1/0 and an effect that follows
// it at once; the sound switches glide over the fade rather than cut.
TEST_F(SettingsMenuTest, EachToggleFlipsItsSwitchSavesItAndAppliesItAtOnce) {
  struct Case {
    Setting setting;
    bool fades;
  };
  for (const Case c : {Case{Setting::Music, true}, Case{Setting::Sounds, true}, Case{Setting::Vibration, false}}) {
    const game::SettingInfo& info = game::InfoOf(c.setting);
    SCOPED_TRACE(info.label);
    PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
    OpenMenu();
    Press("SettingsButton");
    ASSERT_TRUE(Window().isOpen());
    EXPECT_EQ(StateShown(c.setting), "ON");
    EXPECT_EQ(Applied(c.setting), 1.0f);

    Press(info.toggleName);
    EXPECT_EQ(Saved(c.setting), StoredEntry{0});
    EXPECT_EQ(StateShown(c.setting), "OFF");
    if (c.fades) {
      EXPECT_GT(Applied(c.setting), 0.0f);  // one frame into the fade, still on its way down
      EXPECT_LT(Applied(c.setting), 1.0f);
      Wait(SoundManager::kSwitchFadeSeconds * 0.5f);
      EXPECT_GT(Applied(c.setting), 0.0f);
    }
    Wait(SoundManager::kSwitchFadeSeconds);
    EXPECT_EQ(Applied(c.setting), 0.0f);
    for (const game::SettingInfo& other : game::Settings()) {
      if (other.setting != c.setting) {
        EXPECT_EQ(Applied(other.setting), 1.0f) << other.label;
      }
    }

    Press(info.toggleName);
    EXPECT_EQ(Saved(c.setting), StoredEntry{1});
    EXPECT_EQ(StateShown(c.setting), "ON");
    if (c.fades) {
      EXPECT_LT(Applied(c.setting), 1.0f);  // fading back in
    }
    Wait(SoundManager::kSwitchFadeSeconds);
    EXPECT_EQ(Applied(c.setting), 1.0f);
  }
}

TEST_F(SettingsMenuTest, MusicFadesInAFewFramesAndKeepsPlayingSilently) {
  OpenMenu();
  AudioSource& music = Source(kMenuMusic);
  ASSERT_TRUE(music.isPlaying());
  GameSettings::Set(Setting::Music, false);
  std::vector<float> gains;
  while (music.audibleVolume() > 0.0f && gains.size() < 100) {
    Frame();
    gains.push_back(music.audibleVolume());
  }
  // 0.2 s at 60 frames a second: about a dozen steps down, none of them a cut.
  EXPECT_GE(gains.size(), 11u);
  EXPECT_LE(gains.size(), 14u);
  EXPECT_TRUE(std::is_sorted(gains.rbegin(), gains.rend()));
  float lastGain = music.volume();
  for (float gain : gains) {
    EXPECT_LE(lastGain - gain, music.volume() / 10.0f);
    lastGain = gain;
  }
  EXPECT_TRUE(music.isPlaying());   // switched back on, it goes on where it is
  EXPECT_GT(music.volume(), 0.0f);  // the track's own level is left alone
}

TEST_F(SettingsMenuTest, WithMusicAndSoundsOffAClickIsSilent) {
  OpenMenu();
  GameSettings::Set(Setting::Music, false);
  GameSettings::Set(Setting::Sounds, false);
  Wait(SoundManager::kSwitchFadeSeconds * 2.0f);
  SoundManager::Instance->PlayButtonPressedSound();
  Frame();
  ASSERT_TRUE(Source(kClick).isPlaying());
  EXPECT_TRUE(MixIsSilent());

  GameSettings::Set(Setting::Sounds, true);
  Wait(SoundManager::kSwitchFadeSeconds * 2.0f);
  SoundManager::Instance->PlayButtonPressedSound();
  Frame();
  EXPECT_FALSE(MixIsSilent());
}

TEST_F(SettingsMenuTest, WithVibrationOffAHapticCallRumblesNothing) {
  OpenMenu();
  game::AndroidManager::HapticFeedback();
  ASSERT_EQ(gamepad->pulses.size(), 1u);
  GameSettings::Set(Setting::Vibration, false);
  game::AndroidManager::HapticFeedback();
  EXPECT_FALSE(Haptics::Pulse(0.1f));
  EXPECT_EQ(gamepad->pulses.size(), 1u);
  GameSettings::Set(Setting::Vibration, true);
  game::AndroidManager::HapticFeedback();
  EXPECT_EQ(gamepad->pulses.size(), 2u);
}

TEST_F(SettingsMenuTest, SwitchesOffOnDiskStayOffAfterARestart) {
  TempDirectory dir;
  const std::filesystem::path file = dir / "progress.sqlite";
  PlayerPrefs::UseStore(SqliteStore::Open(file));
  OpenMenu();
  Press("SettingsButton");
  Press("MusicToggle");
  Press("VibrationToggle");
  Press("SettingsCloseButton");
  Wait(game::SettingsWindow::kCloseDelay + 0.05);
  EXPECT_FALSE(Window().isOpen());

  PlayerPrefs::UseStore(nullptr);  // the game ends: the file is closed
  PlayerPrefs::UseStore(SqliteStore::Open(file));
  OpenMenu();
  // Off from the first frame, not fading down from full.
  EXPECT_TRUE(Source(kMenuMusic).isPlaying());
  EXPECT_EQ(Source(kMenuMusic).audibleVolume(), 0.0f);
  EXPECT_EQ(Applied(Setting::Sounds), 1.0f);
  game::AndroidManager::HapticFeedback();
  EXPECT_TRUE(gamepad->pulses.empty());
  Press("SettingsButton");
  EXPECT_EQ(StateShown(Setting::Music), "OFF");
  EXPECT_EQ(StateShown(Setting::Sounds), "ON");
  EXPECT_EQ(StateShown(Setting::Vibration), "OFF");
  EXPECT_EQ(ErrorLines(log, ""), 0);
}

TEST_F(SettingsMenuTest, DamagedSavedSwitchReadsOnWithOneLogLineAndIsLeftAsItIs) {
  const StoredEntry damaged[] = {StoredEntry{std::string("off")}, StoredEntry{2}, StoredEntry{-1}};
  for (const game::SettingInfo& info : game::Settings()) {
    for (const StoredEntry& entry : damaged) {
      SCOPED_TRACE(std::string(info.label) + " holding " + Describe(entry));
      PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
      SaveEntry(info.savedKey, entry);
      log.Clear();
      OpenMenu();
      Frames(3);
      EXPECT_EQ(ErrorLines(log, ""), 1);
      EXPECT_EQ(ErrorLines(log, info.savedKey), 1);
      EXPECT_EQ(Applied(info.setting), 1.0f);
      EXPECT_TRUE(GameSettings::IsOn(info.setting));
      EXPECT_EQ(HeldEntry(info.savedKey), entry);
    }
  }
}

// A level scene with its race interface, the race started.
class PauseSettingsTest : public RaceFixture {
 protected:
  void OpenRace() {
    Floor();
    ui = &game::SpawnRaceInterface(*scene);
    Begin();
    ASSERT_TRUE(UIEventSystem::PressButton("StartButton"));
    Frame();
  }
  void BackKey() {
    input->TapKey(KeyCode::Escape);
    Frame();
  }
  void Wait(double seconds) {
    const double until = engine->time().time + seconds;
    while (engine->time().time < until) Frame();
  }
  game::UIManager* ui = nullptr;
};

TEST_F(PauseSettingsTest, ThePauseMenusGearOpensTheSettingsWindowOverIt) {
  OpenRace();
  BackKey();
  ASSERT_TRUE(race.manager->gamePaused);
  ASSERT_TRUE(ui->pauseMenu->activeSelf());
  ASSERT_TRUE(UIEventSystem::PressButton("PauseSettingsButton"));
  Frame();
  ASSERT_TRUE(ui->settingsWindow);
  EXPECT_TRUE(ui->settingsWindow->isOpen());
  EXPECT_EQ(ui->settingsWindow->window->name(), "SettingsWindow");
  for (const game::SettingInfo& info : game::Settings()) EXPECT_TRUE(scene->Find(info.toggleName)) << info.label;

  AudioSource& raceMusic = *race.sound->audioSource.at(1);
  ASSERT_TRUE(UIEventSystem::PressButton("MusicToggle"));
  Frame();
  EXPECT_EQ(HeldEntry("SettingMusic"), StoredEntry{0});
  EXPECT_GT(raceMusic.groupGain(), 0.0f);
  Wait(SoundManager::kSwitchFadeSeconds);
  EXPECT_EQ(raceMusic.groupGain(), 0.0f);

  // The back key closes the settings first; the race stays paused under its menu.
  BackKey();
  Wait(game::SettingsWindow::kCloseDelay + 0.05);
  EXPECT_FALSE(ui->settingsWindow->isOpen());
  EXPECT_TRUE(ui->pauseMenu->activeSelf());
  EXPECT_TRUE(race.manager->gamePaused);
}

TEST(SettingsReadTest, ReadsOneAndZeroAsSavedAndEverythingElseAsOn) {
  struct Case {
    std::optional<StoredEntry> saved;
    bool on;
    bool problem;
  };
  const Case cases[] = {{std::nullopt, true, false},
                        {StoredEntry{1}, true, false},
                        {StoredEntry{0}, false, false},
                        {StoredEntry{7}, true, true},
                        {StoredEntry{std::string("0")}, true, true},
                        {StoredEntry{std::string("")}, true, true}};
  Engine engine;
  for (const game::SettingInfo& info : game::Settings()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(info.label) + " holding " + (c.saved ? Describe(*c.saved) : "nothing"));
      PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
      if (c.saved) SaveEntry(info.savedKey, *c.saved);
      const game::SavedValue read = GameSettings::ReadSaved(info.setting);
      EXPECT_EQ(read.value == 1, c.on);
      EXPECT_EQ(!read.problem.empty(), c.problem) << read.problem;
      EXPECT_EQ(read.absent, !c.saved.has_value());
    }
  }
}

}  // namespace
}  // namespace ll::test
