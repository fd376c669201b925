#include "game/settings/GameSettings.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/PlayerSettings.h"
#include "game/progress/SavedKeys.h"

namespace ll::game {
namespace {

constexpr std::int32_t kOn = 1;
constexpr std::int32_t kOff = 0;

constexpr std::array<SettingInfo, kSettingCount> kSettings{{
    {Setting::Music, "music", kEarlierMusicSettingKey, "Music", "MusicToggle"},
    {Setting::Sounds, "sounds", kEarlierSoundsSettingKey, "Sounds", "SoundsToggle"},
    {Setting::Vibration, "vibration", kEarlierVibrationSettingKey, "Vibration", "VibrationToggle"},
}};

enum class Pace { AtOnce, Glide };

void Apply(Setting setting, bool on, Pace pace) {
  if (setting == Setting::Vibration) {
    Haptics::SetEnabled(on);
    return;
  }
  AudioMixer& mixer = Engine::Current().GetOrAddSystem<AudioMixer>();
  const AudioGroup group = setting == Setting::Music ? AudioGroup::Music : AudioGroup::Effects;
  const float gain = on ? 1.0f : 0.0f;
  if (pace == Pace::Glide) {
    mixer.GlideGroupGain(group, gain);
  } else {
    mixer.SetGroupGain(group, gain);
  }
}

bool HasEarlierEntries() {
  return std::any_of(kSettings.begin(), kSettings.end(),
                     [](const SettingInfo& info) { return !GameSettings::ReadEarlierEntry(info.setting).absent; });
}

// What stands in for a settings file that is not there (or could not be used), and is written
// at once: an earlier version's switches when there is no file yet and the saved progress holds
// some, else every switch on.
void StandInForTheFile(SettingsFile& file, SettingsFile::Found found) {
  std::array<NamedSwitch, kSettingCount> switches{};
  const bool carried = found == SettingsFile::Found::Nothing && HasEarlierEntries();
  for (const SettingInfo& info : kSettings) {
    bool on = true;
    if (carried) {
      const SavedValue earlier = GameSettings::ReadEarlierEntry(info.setting);
      if (!earlier.problem.empty()) Log::Warning(earlier.problem);
      on = earlier.value == kOn;
    }
    switches[static_cast<std::size_t>(info.setting)] = {info.fileName, on};
  }
  const bool kept = file.SetSwitches(switches);
  // An unusable file has been told of, and one that could not be written is told of by the file.
  if (found != SettingsFile::Found::Nothing || !kept || file.file().empty()) return;
  Log::Info("No settings file at " + file.file().string() + " yet; " +
            (carried ? "the switches were carried over from the saved progress and are kept there from now on"
                     : "every switch starts on and is kept there from now on"));
}

// The first question of a run decides what the switches are; every later one reads them.
SettingsFile& Switches() {
  SettingsFile& file = PlayerSettings::file();
  const std::optional<SettingsFile::Found> found = file.TakeFirstRead();
  if (found && *found != SettingsFile::Found::Settings) StandInForTheFile(file, *found);
  return file;
}

}  // namespace

const std::array<SettingInfo, kSettingCount>& Settings() { return kSettings; }

const SettingInfo& InfoOf(Setting setting) { return kSettings[static_cast<std::size_t>(setting)]; }

SavedValue GameSettings::ReadEarlierEntry(Setting setting) {
  const std::string key = InfoOf(setting).earlierSavedKey;
  const SavedInt saved = ReadSavedInt(key);
  const std::string fallback = "; the switch stays on";
  if (saved.text) {
    return {kOn, SavedEntryForLog(key) + " holds " + QuotedForLog(*saved.text) + ", not a number" + fallback};
  }
  if (!saved.number) return {kOn, {}, true};
  if (*saved.number != kOn && *saved.number != kOff) {
    return {kOn, SavedEntryForLog(key) + " " + std::to_string(*saved.number) + " is neither 1 nor 0" + fallback};
  }
  return {*saved.number, {}};
}

bool GameSettings::IsOn(Setting setting) { return Switches().Switch(InfoOf(setting).fileName).value_or(true); }

void GameSettings::Set(Setting setting, bool on) {
  Switches().SetSwitch(InfoOf(setting).fileName, on);
  Apply(setting, on, Pace::Glide);
}

void GameSettings::ApplyAtOnce() {
  for (const SettingInfo& info : kSettings) Apply(info.setting, IsOn(info.setting), Pace::AtOnce);
}

}  // namespace ll::game
