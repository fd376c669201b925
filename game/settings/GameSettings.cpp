#include "game/settings/GameSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio/SoundManager.h"
#include "game/progress/SavedKeys.h"

namespace ll::game {
namespace {

constexpr std::int32_t kOn = 1;
constexpr std::int32_t kOff = 0;

constexpr std::array<SettingInfo, kSettingCount> kSettings{{
    {Setting::Music, kMusicSettingKey, "Music", "MusicToggle"},
    {Setting::Sounds, kSoundsSettingKey, "Sounds", "SoundsToggle"},
    {Setting::Vibration, kVibrationSettingKey, "Vibration", "VibrationToggle"},
}};

void ApplyToSound(SoundManager& sound, Setting setting, bool on) {
  if (setting == Setting::Music) sound.SetMusicOn(on);
  if (setting == Setting::Sounds) sound.SetSoundsOn(on);
}

}  // namespace

const std::array<SettingInfo, kSettingCount>& Settings() { return kSettings; }

const SettingInfo& InfoOf(Setting setting) { return kSettings[static_cast<std::size_t>(setting)]; }

SavedValue GameSettings::ReadSaved(Setting setting) {
  const std::string key = InfoOf(setting).savedKey;
  const SavedInt saved = ReadSavedInt(key);
  const std::string fallback = "; the switch stays on";
  if (saved.text) {
    return {kOn, "Saved \"" + key + "\" holds " + QuotedForLog(*saved.text) + ", not a number" + fallback};
  }
  if (!saved.number) return {kOn, {}, true};
  if (*saved.number != kOn && *saved.number != kOff) {
    return {kOn, "Saved \"" + key + "\" " + std::to_string(*saved.number) + " is neither 1 nor 0" + fallback};
  }
  return {*saved.number, {}};
}

bool GameSettings::IsOn(Setting setting) { return ReadSaved(setting).value == kOn; }

void GameSettings::Set(Setting setting, bool on) {
  PlayerPrefs::SetInt(InfoOf(setting).savedKey, on ? kOn : kOff);
  if (setting == Setting::Vibration) Haptics::SetEnabled(on);
  if (SoundManager* sound = SoundManager::Instance.get()) ApplyToSound(*sound, setting, on);
}

void GameSettings::ApplyAtSceneStart(SoundManager& sound) {
  std::array<bool, kSettingCount> on{};
  for (const SettingInfo& info : kSettings) {
    const SavedValue read = ReadSaved(info.setting);
    if (!read.problem.empty()) Log::Error(read.problem);
    on[static_cast<std::size_t>(info.setting)] = read.value == kOn;
  }
  sound.SnapSwitches(on[static_cast<std::size_t>(Setting::Music)], on[static_cast<std::size_t>(Setting::Sounds)]);
  Haptics::SetEnabled(on[static_cast<std::size_t>(Setting::Vibration)]);
}

}  // namespace ll::game
