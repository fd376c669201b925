/*
 * Plays sounds by their index in the source list and fades them on two separate levels. A switch
 * only sets its group's target; Update then glides the group gain there, while SnapSwitches moves
 * both at once. The change to the end track runs in coroutines on each source's own volume, frame
 * by frame.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/settings/GameSettings.h"

namespace ll::game {

void SoundManager::Awake() {
  if (!Instance) Instance = *this;
  // Only the scene's own manager takes the saved switches; a second one stays as it was made.
  if (Instance.get() == this) GameSettings::ApplyAtSceneStart(*this);
}

void SoundManager::Update() {
  // Real time: a switch flipped in a paused or slowed race fades as quickly as in the menu.
  const float seconds = Time::unscaledDeltaTime();
  Glide(music_, seconds);
  Glide(sounds_, seconds);
}

void SoundManager::SetMusicOn(bool on) { music_.target = on ? 1.0f : 0.0f; }
void SoundManager::SetSoundsOn(bool on) { sounds_.target = on ? 1.0f : 0.0f; }

void SoundManager::SnapSwitches(bool musicOn, bool soundsOn) {
  music_.gain = music_.target = musicOn ? 1.0f : 0.0f;
  sounds_.gain = sounds_.target = soundsOn ? 1.0f : 0.0f;
  ApplyGain(music_);
  ApplyGain(sounds_);
}

void SoundManager::Glide(SwitchedGroup& group, float seconds) {
  if (group.gain == group.target) return;
  // The step is a share of the full range: a frame of 0.05 s gives 0.25, so a whole fade takes
  // four frames.
  const float step = seconds / kSwitchFadeSeconds;
  group.gain = MoveTowards(group.gain, group.target, step);
  ApplyGain(group);
}

void SoundManager::ApplyGain(const SwitchedGroup& group) {
  // The effects group ends at the largest size_t, so the list's size is what bounds the loop.
  const std::size_t end = std::min(group.end, audioSource.size());
  for (std::size_t i = group.first; i < end; ++i) {
    if (audioSource[i]) audioSource[i]->setGroupGain(group.gain);
  }
}

AudioSource* SoundManager::Source(std::size_t index) const {
  AudioSource* source = index < audioSource.size() ? audioSource[index].get() : nullptr;
  // A scene without this source is a scene fault; say so once rather than crash.
  if (!source) Log::Error("SoundManager has no audio source " + std::to_string(index));
  return source;
}

void SoundManager::Play(std::size_t index) {
  if (AudioSource* source = Source(index)) source->Play();
}

void SoundManager::PlayBGMusicOne() { Play(0); }
void SoundManager::PlayerBGMusicTwo() { Play(1); }
void SoundManager::PlayButtonPressedSound() { Play(3); }
void SoundManager::PlayBoostSound() { Play(4); }

void SoundManager::PlayEndSound() {
  AudioSource* raceMusic = Source(1);
  AudioSource* endTrack = Source(2);
  // Both routines run side by side, so the race music sinks while the end track rises; race music
  // that is not playing needs no fade.
  if (raceMusic && raceMusic->isPlaying()) StartCoroutine(LowerVolume(*raceMusic));
  if (endTrack) StartCoroutine(IncreaseVolume(*endTrack));
}

Routine SoundManager::LowerVolume(Ref<AudioSource> audio) {
  // Each frame removes 1 % of what is left, which never arrives at zero, so 0.02 ends the fade:
  // about 390 frames from full volume. The reference is tested again after every wait.
  while (audio && static_cast<double>(audio->volume()) > 0.02) {
    const float v = audio->volume();
    audio->setVolume(v + (0.0f - v) * 0.01f);
    co_await NextFrame{};
  }
  if (audio) audio->Stop();
}

Routine SoundManager::IncreaseVolume(Ref<AudioSource> audio) {
  if (!audio) co_return;
  // The rise begins at whatever volume the source holds: from 0 it goes to 0.01, then 0.0199.
  audio->Play();
  while (audio && audio->volume() < 1.0f) {
    const float v = audio->volume();
    audio->setVolume(v + (1.0f - v) * 0.01f);
    co_await NextFrame{};
  }
}

}  // namespace ll::game
