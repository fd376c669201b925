/*
 * Turns the enabled sources into one stereo block per frame. Advance ignores the scaled delta,
 * glides the group gains by real time and then calls Mix, so the block already uses this frame's
 * gains. Mix turns the time into whole frames and drops sources that no longer exist. For a silent
 * device it then only moves playback on; otherwise it serves the baker, sums the sources, limits
 * the result and submits it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/MathTypes.h"

namespace ll {

AudioMixer::AudioMixer() : device_(std::make_unique<NullAudioDevice>()) {}

AudioMixer::~AudioMixer() = default;

void AudioMixer::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (!device) {
    Log::Error("Audio mixer was given no device; sound goes to the null device");
    device = std::make_unique<NullAudioDevice>();
  }
  device_ = std::move(device);
  // The carried fraction was counted at the old device's rate, so it is dropped with it.
  carriedFrames_ = 0.0;
}

void AudioMixer::setMasterVolume(float volume) {
  if (std::isnan(volume)) {
    Log::Error("Master volume that is not a number was ignored; the volume is unchanged");
    return;
  }
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::IsGain(float gain) {
  if (!std::isnan(gain)) return true;
  Log::Error("Group gain that is not a number was ignored; the gain is unchanged");
  return false;
}

void AudioMixer::GlideGroupGain(AudioGroup group, float gain) {
  if (IsGain(gain)) groups_[Index(group)].target = std::clamp(gain, 0.0f, 1.0f);
}

void AudioMixer::SetGroupGain(AudioGroup group, float gain) {
  if (!IsGain(gain)) return;
  GroupGain& g = groups_[Index(group)];
  // The target moves too, or the next GlideGroups would pull the gain back towards the old one.
  g.gain = g.target = std::clamp(gain, 0.0f, 1.0f);
}

void AudioMixer::GlideGroups(float seconds) {
  // A frame of 0.02 s gives a step of 0.1, so a full swing takes about ten frames and a half swing
  // about five.
  const float step = seconds / kGroupGlideSeconds;
  for (GroupGain& g : groups_) g.gain = MoveTowards(g.gain, g.target, step);
}

void AudioMixer::Advance(float /*deltaTime*/) {
  const float seconds = Engine::Current().time().unscaledDeltaTime;
  GlideGroups(seconds);
  Mix(seconds);
}

float AudioMixer::SoftLimit(float sample) {
  const float magnitude = std::fabs(sample);
  if (magnitude <= kLimiterKnee) return sample;
  // Above the knee: a tanh shoulder that meets the straight line with slope 1 and never passes 1.
  const float headroom = 1.0f - kLimiterKnee;
  // With the knee at 0.8, an input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952.
  const float bent = kLimiterKnee + headroom * std::tanh((magnitude - kLimiterKnee) / headroom);
  return std::copysign(bent, sample);
}

void AudioMixer::Mix(float seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0.0f)) return;
  const int rate = device_->sampleRate();
  // At 44100 frames/s, 0.0101 s wants 445.41 frames: 445 are mixed now and 0.41 is carried, so
  // rounding does not make sound drift from game time.
  const double wanted = static_cast<double>(seconds) * rate + carriedFrames_;
  const double whole = std::floor(wanted);
  carriedFrames_ = wanted - whole;
  const auto frames = static_cast<std::size_t>(whole);

  // Must come before the loops below and ServeClipBaker, which dereference each source unchecked.
  std::erase_if(sources_, [](const Ref<AudioSource>& source) { return !source; });
  if (!device_->wantsSamples()) {
    block_.clear();
    for (const Ref<AudioSource>& source : sources_) source->SkipAhead(frames, rate, groupGain(source->group));
    return;
  }
  ServeClipBaker();
  block_.assign(frames * 2, 0.0f);
  for (const Ref<AudioSource>& source : sources_) source->MixInto(block_, rate, groupGain(source->group));
  // Master volume comes before the limiter, so a sum of 1.2 at half volume is 0.6 and passes
  // unbent.
  for (float& sample : block_) sample = SoftLimit(sample * masterVolume_);

  // Playback has advanced either way; a device that has fallen far behind just misses this block
  // rather than letting the delay between game and sound keep growing.
  const auto cap = static_cast<std::size_t>(kMaxQueuedSeconds * static_cast<float>(rate));
  // At 48000 frames/s the cap is 12000 frames. It is compared before submitting, so the backlog
  // can exceed it by one block.
  if (frames > 0 && device_->queuedFrames() <= cap) device_->Submit(block_);
}

void AudioMixer::ServeClipBaker() {
  pendingClips_.clear();
  std::size_t playing = 0;
  // True only when the clip was newly added, so `playing` counts distinct clips, not sources, and
  // marks where the playing part of the list ends. Sources sharing a clip queue it once.
  auto wait = [this](const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->ready()) return false;
    if (std::find(pendingClips_.begin(), pendingClips_.end(), clip) != pendingClips_.end()) return false;
    pendingClips_.push_back(clip);
    return true;
  };
  for (const Ref<AudioSource>& source : sources_) {
    if (source->isPlaying() && wait(source->clip())) ++playing;
  }
  for (const Ref<AudioSource>& source : sources_) wait(source->clip());
  // Then the shortest: an effect takes a fraction of a millisecond and is wanted at the first touch.
  std::stable_sort(pendingClips_.begin() + static_cast<std::ptrdiff_t>(playing), pendingClips_.end(),
                   [](const auto& a, const auto& b) { return a->frameCount() < b->frameCount(); });
  baker_.Serve(pendingClips_, playing);
}

void AudioMixer::Add(AudioSource& source) {
  const Ref<AudioSource> ref(source);
  // Adding a source twice must not list it twice, or it would be mixed and advanced twice per
  // block.
  if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioMixer::Remove(AudioSource& source) {
  const ObjectId id = source.id();
  std::erase_if(sources_, [id](const Ref<AudioSource>& s) { return s.id() == id; });
}

}  // namespace ll
