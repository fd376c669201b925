#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PlayerSettings.h"
#include "engine/prefs/SettingsFile.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "game/audio/SoundManager.h"
#include "game/course/AndroidManager.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/race/GameManager.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsWindow.h"
#include "game/ui/UIManager.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/game/RaceFixture.h"
#include "tests/game/course/CourseTestSupport.h"
#include "tests/game/course/FakePhone.h"
#include "tests/game/menu/MenuFixture.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

using game::GameSettings;
using game::Setting;
using game::SoundManager;

constexpr std::size_t kMenuMusic = 0;
constexpr std::size_t kClick = 3;
constexpr float kGlide = AudioMixer::kGroupGlideSeconds;

// How far a switch lets its part of the game through: 1 fully, 0 not at all.
float Applied(Setting setting) {
  AudioMixer& mixer = Engine::Current().GetOrAddSystem<AudioMixer>();
  switch (setting) {
    case Setting::Music: return mixer.groupGain(AudioGroup::Music);
    case Setting::Sounds: return mixer.groupGain(AudioGroup::Effects);
    case Setting::Vibration: return Haptics::enabled() ? 1.0f : 0.0f;
  }
  return -1.0f;
}

// What the settings hold for the switch.
std::optional<bool> Kept(Setting setting) { return PlayerSettings::file().Switch(game::InfoOf(setting).fileName); }

nlohmann::json AllSwitches(bool music, bool sounds, bool vibration) {
  return {{"music", music}, {"sounds", sounds}, {"vibration", vibration}};
}

int InfoLines(const LogCapture& log, const std::string& word) {
  int count = 0;
  for (const LogLine& line : log.lines()) {
    count += line.level == LogLevel::Info && line.text.find(word) != std::string::npos ? 1 : 0;
  }
  return count;
}

// Lines of any level about the settings.
int SettingsLines(const LogCapture& log) {
  int count = 0;
  for (const LogLine& line : log.lines()) count += line.text.find("ettings") != std::string::npos ? 1 : 0;
  return count;
}

// The real main menu, its mix built sample by sample, a gamepad that records its rumbles and a
// phone that records its haptic feedback.
class SettingsMenuTest : public MenuFixture {
 protected:
  SettingsMenuTest() {
    engine->GetOrAddSystem<AudioMixer>().SetDevice(std::make_unique<NullAudioDevice>());
    Haptics::SetBackend(gamepad);
  }

  // One start of the game with its settings in the temp folder's file: a fresh run's settings,
  // read anew.
  void Launch() {
    PlayerSettings::Use(std::make_shared<SettingsFile>(file));
    OpenMenu();
  }
  void Press(const std::string& name) {
    ASSERT_TRUE(UIEventSystem::PressButton(name)) << name;
    Frame();
  }
  AudioSource& Source(std::size_t index) { return *SoundManager::Instance->audioSource.at(index); }
  game::SettingsWindow& Window() { return *menu->settingsWindow; }
  std::string StateShown(Setting setting) {
    for (const auto& toggle : Window().toggles) {
      if (toggle.setting == setting) return toggle.state->text;
    }
    return "(no toggle)";
  }
  bool MixIsSilent() {
    const std::span<const float> block = engine->GetOrAddSystem<AudioMixer>().lastBlock();
    return !block.empty() && std::all_of(block.begin(), block.end(), [](float s) { return s == 0.0f; });
  }
  nlohmann::json OnDisk() const { return nlohmann::json::parse(ReadBytes(file)); }
  std::vector<std::string> SavedKeys() const { return store->Keys(); }
  // The saved progress holds no switch: every key is one of the first start's four.
  void ExpectNoSwitchInTheSavedProgress() {
    for (const std::string& key : SavedKeys()) EXPECT_EQ(key.rfind("Setting", 0), std::string::npos) << key;
  }

  std::shared_ptr<RecordingHaptics> gamepad = std::make_shared<RecordingHaptics>();
  TempDirectory dir;
  std::filesystem::path file = dir / "settings.json";
};

// Every switch has the same shape: a toggle in the window, a true/false in the settings file and
// an effect that follows it at once; the sound switches glide rather than cut.
TEST_F(SettingsMenuTest, EachToggleFlipsItsSwitchKeepsItInTheSettingsFileAndAppliesIt) {
  struct Case {
    Setting setting;
    bool glides;
  };
  for (const Case c : {Case{Setting::Music, true}, Case{Setting::Sounds, true}, Case{Setting::Vibration, false}}) {
    const game::SettingInfo& info = game::InfoOf(c.setting);
    SCOPED_TRACE(info.label);
    std::filesystem::remove(file);
    Launch();
    Press("SettingsButton");
    ASSERT_TRUE(Window().isOpen());
    EXPECT_EQ(StateShown(c.setting), "ON");
    EXPECT_EQ(Applied(c.setting), 1.0f);

    Press(info.toggleName);
    EXPECT_EQ(Kept(c.setting), false);
    EXPECT_EQ(OnDisk()[info.fileName], false);
    EXPECT_EQ(StateShown(c.setting), "OFF");
    if (c.glides) {
      EXPECT_GT(Applied(c.setting), 0.0f);  // one frame into the glide, still on its way down
      EXPECT_LT(Applied(c.setting), 1.0f);
      Wait(kGlide * 0.5f);
      EXPECT_GT(Applied(c.setting), 0.0f);
    }
    Wait(kGlide);
    EXPECT_EQ(Applied(c.setting), 0.0f);
    for (const game::SettingInfo& other : game::Settings()) {
      if (other.setting != c.setting) {
        EXPECT_EQ(Applied(other.setting), 1.0f) << other.label;
      }
    }

    Press(info.toggleName);
    EXPECT_EQ(OnDisk()[info.fileName], true);
    EXPECT_EQ(StateShown(c.setting), "ON");
    if (c.glides) {
      EXPECT_LT(Applied(c.setting), 1.0f);  // gliding back in
    }
    Wait(kGlide);
    EXPECT_EQ(Applied(c.setting), 1.0f);
    ExpectNoSwitchInTheSavedProgress();
    EXPECT_EQ(store->WritesOf(info.earlierSavedKey), 0);
  }
}

// A browser without vibration: the window offers only the switches that do something.
class NoVibration final : public HapticsBackend {
 public:
  bool Pulse(float /*seconds*/) override { return false; }
  bool deviceCanPulse() const override { return false; }
};

TEST_F(SettingsMenuTest, TheVibrationSwitchShowsOnlyWhereTheDeviceCanPulse) {
  struct Case {
    std::shared_ptr<HapticsBackend> backend;
    bool switchShown;
  };
  const Case cases[] = {
      {gamepad, true}, {std::make_shared<NoHaptics>(), true}, {std::make_shared<NoVibration>(), false}};
  for (const Case& c : cases) {
    Haptics::SetBackend(c.backend);
    Launch();
    Press("SettingsButton");
    ASSERT_TRUE(Window().isOpen());
    EXPECT_EQ(GameObject::Find("VibrationToggle") != nullptr, c.switchShown);
    EXPECT_EQ(GameObject::Find("VibrationLabel") != nullptr, c.switchShown);
    EXPECT_EQ(Window().toggles.size(), c.switchShown ? 3u : 2u);
    EXPECT_EQ(StateShown(Setting::Music), "ON");
    Press("MusicToggle");
    EXPECT_EQ(StateShown(Setting::Music), "OFF");
    Press("MusicToggle");
  }
}

TEST_F(SettingsMenuTest, TheSoundPrefabPutsTheTracksInTheMusicGroupAndTheRestInTheEffects) {
  OpenMenu();
  const AudioGroup expected[] = {AudioGroup::Music, AudioGroup::Music, AudioGroup::Music, AudioGroup::Effects,
                                 AudioGroup::Effects};
  ASSERT_EQ(SoundManager::Instance->audioSource.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(Source(i).group, expected[i]) << i;
}

TEST_F(SettingsMenuTest, MusicGlidesOutInAFewFramesAndKeepsPlayingSilently) {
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
  Wait(kGlide * 2.0f);
  SoundManager::Instance->PlayButtonPressedSound();
  Frame();
  ASSERT_TRUE(Source(kClick).isPlaying());
  EXPECT_TRUE(MixIsSilent());

  GameSettings::Set(Setting::Sounds, true);
  Wait(kGlide * 2.0f);
  SoundManager::Instance->PlayButtonPressedSound();
  Frame();
  EXPECT_FALSE(MixIsSilent());
}

// The vibration switch reaches both back ends: Android's feedback on a phone and the gamepad's
// rumble that stands in for it.
TEST_F(SettingsMenuTest, WithVibrationOffNeitherThePhoneNorTheGamepadPulses) {
  auto phone = std::make_shared<FakePhone>();
  phone->performs = false;  // a phone whose own settings give no feedback: the gamepad stands in
  AndroidBridge::SetBackend(phone);
  OpenMenu();
  game::AndroidManager::HapticFeedback();
  ASSERT_EQ(phone->feedbackConstants.size(), 1u);
  ASSERT_EQ(gamepad->pulses.size(), 1u);
  GameSettings::Set(Setting::Vibration, false);
  game::AndroidManager::HapticFeedback();
  EXPECT_FALSE(Haptics::Pulse(0.1f));
  EXPECT_EQ(phone->feedbackConstants.size(), 1u);
  EXPECT_EQ(gamepad->pulses.size(), 1u);
  GameSettings::Set(Setting::Vibration, true);
  game::AndroidManager::HapticFeedback();
  EXPECT_EQ(phone->feedbackConstants.size(), 2u);
  EXPECT_EQ(gamepad->pulses.size(), 2u);
}

TEST_F(SettingsMenuTest, SwitchesOffInTheFileStayOffAfterARestart) {
  Launch();
  Press("SettingsButton");
  Press("MusicToggle");
  Press("VibrationToggle");
  Press("SettingsCloseButton");
  Wait(game::SettingsWindow::kCloseDelay + 0.05);
  EXPECT_FALSE(Window().isOpen());
  EXPECT_EQ(OnDisk(), AllSwitches(false, true, false));

  Haptics::SetEnabled(true);  // what a new engine would start with
  engine->GetOrAddSystem<AudioMixer>().SetGroupGain(AudioGroup::Music, 1.0f);
  Launch();
  // Off from the first frame, not gliding down from full.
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
  ExpectNoSwitchInTheSavedProgress();
}

// A first start: every switch on, one line that says so, and a sound file written there and then,
// so neither the next scene nor the next start has anything to say.
TEST_F(SettingsMenuTest, AFirstStartSaysOnceThatEverySwitchIsOnAndWritesTheFile) {
  Launch();
  for (const game::SettingInfo& info : game::Settings()) EXPECT_EQ(Applied(info.setting), 1.0f) << info.label;
  EXPECT_EQ(OnDisk(), AllSwitches(true, true, true));
  EXPECT_EQ(InfoLines(log, "No settings file at " + file.string() + " yet; every switch starts on"), 1);
  EXPECT_EQ(ErrorLines(log, ""), 0);
  EXPECT_EQ(SettingsLines(log), 1);

  OpenMenu();  // the next scene of the same run
  Launch();    // the next start
  Frames(3);
  EXPECT_EQ(SettingsLines(log), 1);
  EXPECT_EQ(ErrorLines(log, ""), 0);
}

TEST_F(SettingsMenuTest, ADamagedFileMeansEverySwitchOnWithOneErrorLineAndASoundFileAfter) {
  WriteBytes(file, R"({"music": false, "sounds": "off"})");
  Launch();
  Frames(3);
  for (const game::SettingInfo& info : game::Settings()) {
    EXPECT_EQ(Applied(info.setting), 1.0f) << info.label;
    EXPECT_EQ(Kept(info.setting), true) << info.label;
  }
  EXPECT_EQ(WarningLines(log, ""), 1);
  EXPECT_EQ(WarningLines(log, file.string() + " is damaged (\"sounds\" holds \"off\", not true or false)"), 1);
  EXPECT_EQ(OnDisk(), AllSwitches(true, true, true));
  int movedAside = 0;
  for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
    if (item.path().filename().string().rfind("settings.json.damaged-", 0) != 0) continue;
    ++movedAside;
    EXPECT_EQ(ReadBytes(item.path()), R"({"music": false, "sounds": "off"})");
  }
  EXPECT_EQ(movedAside, 1);

  OpenMenu();
  Launch();
  Frames(3);
  EXPECT_EQ(SettingsLines(log), 1);
  EXPECT_EQ(WarningLines(log, ""), 1);
  ExpectNoSwitchInTheSavedProgress();
}

// Read once a run: the next scene plays with the run's switches whatever the file says by then.
TEST_F(SettingsMenuTest, TheFileIsReadAtTheRunsFirstSceneAndNotAgain) {
  WriteBytes(file, AllSwitches(true, false, true).dump());
  Launch();
  EXPECT_EQ(Applied(Setting::Sounds), 0.0f);
  WriteBytes(file, AllSwitches(true, true, true).dump());
  OpenMenu();
  EXPECT_EQ(Applied(Setting::Sounds), 0.0f);
  EXPECT_EQ(Kept(Setting::Sounds), false);
}

TEST_F(SettingsMenuTest, AFolderThatCannotBeWrittenSaysSoOnceARunAndTheSwitchesStillWork) {
  WriteBytes(dir / "occupied", "not a folder");
  file = dir / "occupied" / "ledgeline" / "settings.json";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    Launch();
    Press("SettingsButton");
    Press("SoundsToggle");
    Wait(kGlide);
    EXPECT_EQ(Applied(Setting::Sounds), 0.0f);
    EXPECT_EQ(StateShown(Setting::Sounds), "OFF");
    Press("SoundsToggle");
    OpenMenu();
    EXPECT_EQ(ErrorLines(log, ""), run);
    EXPECT_EQ(ErrorLines(log, "Cannot write the settings file " + file.string()), run);
    EXPECT_EQ(SettingsLines(log), run);
  }
  EXPECT_EQ(ReadBytes(dir / "occupied"), "not a folder");
  ExpectNoSwitchInTheSavedProgress();
}

// An earlier version kept the switches in the saved progress. With no settings file yet they are
// carried into a new one once, and the saved progress keeps its entries exactly as they were;
// after that the file decides.
TEST_F(SettingsMenuTest, EarlierSwitchesAreCarriedIntoTheFirstSettingsFileOnceAndLeftInTheSave) {
  SaveEntry("SettingMusic", StoredEntry{0});
  SaveEntry("SettingSounds", StoredEntry{1});
  SaveEntry("SettingVibration", StoredEntry{0});
  const auto before = store->Snapshot();
  const std::size_t writesBefore = store->writeCount();
  Launch();
  EXPECT_EQ(Applied(Setting::Music), 0.0f);
  EXPECT_EQ(Applied(Setting::Sounds), 1.0f);
  EXPECT_EQ(Applied(Setting::Vibration), 0.0f);
  EXPECT_EQ(OnDisk(), AllSwitches(false, true, false));
  EXPECT_EQ(InfoLines(log, "the switches were carried over from the saved progress"), 1);
  EXPECT_EQ(ErrorLines(log, ""), 0);
  for (const char* key : {"SettingMusic", "SettingSounds", "SettingVibration"}) {
    EXPECT_EQ(store->WritesOf(key), 1) << key;  // the test's own write, and no other
    EXPECT_TRUE(before.at(key) == store->Snapshot().at(key)) << key;
  }

  Press("SettingsButton");
  Press("MusicToggle");  // on again
  SaveEntry("SettingSounds", StoredEntry{0});
  Launch();
  EXPECT_EQ(Applied(Setting::Music), 1.0f);
  EXPECT_EQ(Applied(Setting::Sounds), 1.0f);
  EXPECT_EQ(OnDisk(), AllSwitches(true, true, false));
  EXPECT_EQ(SettingsLines(log), 1);
  // Only the menu's first-start entries were written by the game, once each.
  EXPECT_EQ(store->writeCount() - writesBefore, 4u + 1u);
}

TEST_F(SettingsMenuTest, ADamagedEarlierEntryCountsAsOnWithOneLogLineAndIsLeftAsItIs) {
  const StoredEntry damaged[] = {StoredEntry{std::string("off")}, StoredEntry{2}, StoredEntry{-1}};
  for (const game::SettingInfo& info : game::Settings()) {
    for (const StoredEntry& entry : damaged) {
      SCOPED_TRACE(std::string(info.label) + " holding " + Describe(entry));
      std::filesystem::remove(file);
      PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
      SaveEntry(info.earlierSavedKey, entry);
      log.Clear();
      Launch();
      Frames(3);
      EXPECT_EQ(WarningLines(log, ""), 1);
      EXPECT_EQ(WarningLines(log, info.earlierSavedKey), 1);
      EXPECT_EQ(Applied(info.setting), 1.0f);
      EXPECT_EQ(OnDisk(), AllSwitches(true, true, true));
      EXPECT_EQ(HeldEntry(info.earlierSavedKey), entry);
    }
  }
}

TEST(EarlierEntryTest, ReadsOneAndZeroAsSavedAndEverythingElseAsOn) {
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
      if (c.saved) SaveEntry(info.earlierSavedKey, *c.saved);
      const game::SavedValue read = GameSettings::ReadEarlierEntry(info.setting);
      EXPECT_EQ(read.value == 1, c.on);
      EXPECT_EQ(!read.problem.empty(), c.problem) << read.problem;
      EXPECT_EQ(read.absent, !c.saved.has_value());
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
  AudioSource& Source(std::size_t index) { return *race.sound->audioSource.at(index); }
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

  ASSERT_TRUE(UIEventSystem::PressButton("MusicToggle"));
  Frame();
  EXPECT_EQ(Kept(Setting::Music), false);
  EXPECT_FALSE(PlayerPrefs::HasKey("SettingMusic"));
  EXPECT_GT(Applied(Setting::Music), 0.0f);
  Wait(kGlide);  // the race's clock stands still under the pause menu; the glide goes on
  EXPECT_EQ(Applied(Setting::Music), 0.0f);
  EXPECT_EQ(Source(1).audibleVolume(), 0.0f);

  // The back key closes the settings first; the race stays paused under its menu.
  BackKey();
  Wait(game::SettingsWindow::kCloseDelay + 0.05);
  EXPECT_FALSE(ui->settingsWindow->isOpen());
  EXPECT_TRUE(ui->pauseMenu->activeSelf());
  EXPECT_TRUE(race.manager->gamePaused);
}

// The music switch sits over the tracks' own fades: with the music off, the race music fades out
// and the end track fades in frame by frame exactly as they do with it on, unheard.
TEST_F(PauseSettingsTest, MutedMusicLeavesTheEndOfRaceFadesAsTheyAre) {
  OpenRace();
  struct Volumes {
    std::vector<float> raceMusic, endTrack;
    bool raceMusicStopped = false;
  };
  auto fade = [this](bool musicOn) {
    GameSettings::Set(Setting::Music, musicOn);
    Wait(kGlide);
    Source(1).Play();
    Source(1).setVolume(1.0f);
    Source(2).setVolume(0.0f);
    race.sound->PlayEndSound();
    Volumes seen;
    for (int frame = 0; frame < 400; ++frame) {
      Frame();
      seen.raceMusic.push_back(Source(1).volume());
      seen.endTrack.push_back(Source(2).volume());
      EXPECT_EQ(Source(2).audibleVolume(), musicOn ? Source(2).volume() : 0.0f) << frame;
    }
    seen.raceMusicStopped = !Source(1).isPlaying();
    race.sound->StopAllCoroutines();  // the end track's fade-in has not reached 1 yet
    Source(2).Stop();
    return seen;
  };
  const Volumes heard = fade(true);
  const Volumes muted = fade(false);
  EXPECT_EQ(muted.raceMusic, heard.raceMusic);
  EXPECT_EQ(muted.endTrack, heard.endTrack);
  EXPECT_TRUE(muted.raceMusicStopped);
  EXPECT_NEAR(muted.raceMusic.back(), 0.0198f, 1e-4f);
  EXPECT_GT(muted.endTrack.back(), 0.97f);
}

}  // namespace
}  // namespace ll::test
