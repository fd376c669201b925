#pragma once
#include <memory>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/core/Component.h"

namespace ll {

class AudioMixer;

// Plays one clip at a time into the engine's mixer. Playback advances with the mixer in step 4 of
// every frame, on a real device and in headless runs alike, so `isPlaying` and `time` read the
// same everywhere: a one-shot stops at the end of its clip, a looping one wraps. A clip still
// being baked plays silently, with the same timing: a loop fades in from wherever it has got to
// once its samples are there; a one-shot started before then stays silent to its end, since a
// sound effect heard late is out of step with whatever made it.
class AudioSource final : public Component {
 public:
  static constexpr float kMinPitch = 0.05f;  // playback-rate factor
  static constexpr float kMaxPitch = 3.0f;
  static constexpr float kLateClipFadeSeconds = 0.5f;  // s for a loop whose clip came late to fade in

  // Starts the clip when the source becomes active and enabled (the usual way music starts).
  bool playOnAwake = true;
  // Wraps to the clip's start at its end instead of stopping.
  bool loop = false;
  // The mixer group whose gain this source plays under.
  AudioGroup group = AudioGroup::Effects;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops whatever was playing.
  void setClip(std::shared_ptr<AudioClip> clip);

  // Gain, 0..1; values outside are clamped.
  float volume() const { return volume_; }
  void setVolume(float volume);
  // What the mix hears: volume × the gain of the source's group in the engine's mixer.
  float audibleVolume() const;
  // Playback-rate factor, kMinPitch..kMaxPitch (1 = as recorded); changes duration too.
  float pitch() const { return pitch_; }
  void setPitch(float pitch);

  // Always from the start of the clip, also when it is already playing.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Playing and not paused.
  bool isPlaying() const { return playing_ && !paused_; }
  // s into the clip; 0 when stopped.
  float time() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioMixer;
  // Adds this source's next `stereoOut.size() / 2` frames, resampled to `outputRate`, into the block.
  // `groupGain` is the gain of the source's group for this block.
  void MixInto(std::span<float> stereoOut, int outputRate, float groupGain);
  // Moves playback on by `outFrames` without producing sound, with the same end and loop rules.
  void SkipAhead(std::size_t outFrames, int outputRate, float groupGain);
  void ReachEnd();
  // Whether this block is heard, starting a late loop's fade-in when its clip has just arrived.
  bool Audible(const AudioClip& clip);

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0.0;        // clip frames, fractional when resampling
  float blockStartGain_ = 1.0f;  // gain at the end of the last block; gain changes ramp from it
  bool reportedMissingClip_ = false;
  bool clipWasLate_ = false;  // this play has mixed a block before the clip was ready
  float lateFade_ = 1.0f;     // 0..1, a late loop's fade-in
};

}  // namespace ll
