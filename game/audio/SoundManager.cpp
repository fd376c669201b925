/*
 * Plays scene sounds by fixed slot in `audioSource`. Every request passes through `Source`, which
 * turns a missing slot into a logged error and a null that callers skip; the end of a race instead
 * runs two coroutines that crossfade over many frames.
 */
#include "game/audio/SoundManager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace ll::game {

void SoundManager::Awake() {
  // The first manager to wake keeps the handle; a later one doesn't replace it while it still
  // resolves.
  if (!Instance) Instance = *this;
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
  // Both fades run side by side, so the tracks overlap.
  if (raceMusic && raceMusic->isPlaying()) StartCoroutine(LowerVolume(*raceMusic));
  if (endTrack) StartCoroutine(IncreaseVolume(*endTrack));
}

Routine SoundManager::LowerVolume(Ref<AudioSource> audio) {
  // Each step keeps 99 % of the volume, which only approaches zero, hence the cutoff: from 1.0 it
  // takes 390 frames. The handle is tested again after every wait.
  while (audio && static_cast<double>(audio->volume()) > 0.02) {
    const float v = audio->volume();
    audio->setVolume(v + (0.0f - v) * 0.01f);
    co_await NextFrame{};
  }
  if (audio) audio->Stop();
}

Routine SoundManager::IncreaseVolume(Ref<AudioSource> audio) {
  if (!audio) co_return;
  audio->Play();
  while (audio && audio->volume() < 1.0f) {
    const float v = audio->volume();
    // Steps shrink as the gap closes: from 0 to 0.01, then 0.0199.
    audio->setVolume(v + (1.0f - v) * 0.01f);
    co_await NextFrame{};
  }
}

}  // namespace ll::game
