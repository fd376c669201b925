/*
 * Stops game time and the playing sounds on Cover and puts both back on Uncover. Cover saves the
 * time scale and lists the sounds it paused; Uncover reads both. The covered flag pairs the two,
 * so repeating either call changes nothing.
 */
#include "game/ads/FullScreenAdPause.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace ll::game {

void FullScreenAdPause::Cover() {
  Engine* engine = Engine::CurrentOrNull();
  if (covered_ || !engine) return;
  covered_ = true;
  // Saved before the zero is written; the other way round, Uncover would restore 0.
  timeScaleBefore_ = engine->time().timeScale;
  engine->time().timeScale = 0.0f;
  PausePlayingSounds();
}

void FullScreenAdPause::Uncover() {
  if (!covered_) return;
  covered_ = false;
  if (Engine* engine = Engine::CurrentOrNull()) engine->time().timeScale = timeScaleBefore_;
  for (const Ref<AudioSource>& sound : pausedSounds_) {
    if (sound) sound->UnPause();
  }
  pausedSounds_.clear();
}

// Only what plays now is paused: a sound that was already paused by someone else stays theirs.
void FullScreenAdPause::PausePlayingSounds() {
  pausedSounds_.clear();
  Engine::Current().sceneManager().ForEachScene([this](Scene& scene) {
    for (AudioSource* sound : scene.FindObjectsOfType<AudioSource>()) {
      if (!sound->isPlaying()) continue;
      sound->Pause();
      pausedSounds_.emplace_back(*sound);
    }
  });
}

}  // namespace ll::game
