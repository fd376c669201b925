#include "game/audio/SoundBank.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace ll::game {
namespace {

constexpr int kRate = 32000;  // Hz; plenty for these timbres and a quarter of the memory of 48 kHz stereo
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Equal temperament from MIDI note numbers: 69 is A4 = 440 Hz.
float NoteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

float Triangle(float phase) { return 4.0f * std::abs(phase - std::floor(phase + 0.5f)) - 1.0f; }
float Square(float phase, float duty = 0.5f) { return phase - std::floor(phase) < duty ? 1.0f : -1.0f; }
float Saw(float phase) { return 2.0f * (phase - std::floor(phase + 0.5f)); }

// Attack-decay envelope over a note of `length` seconds, at `t` seconds into it.
float Pluck(float t, float length, float attack = 0.005f) {
  if (t < 0.0f || t > length) return 0.0f;
  if (t < attack) return t / attack;
  return std::exp(-4.0f * (t - attack) / length);
}

class Track {
 public:
  explicit Track(float seconds) : samples_(static_cast<std::size_t>(seconds * kRate), 0.0f) {}

  template <class Voice>
  void Note(float start, float length, float gain, Voice voice) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      samples_[first + i] += gain * voice(t, length);
    }
  }

  void Kick(float start, float gain) {
    Note(start, 0.25f, gain, [](float t, float) {
      const float hz = 50.0f + 90.0f * std::exp(-30.0f * t);
      return std::sin(kTau * hz * t) * std::exp(-12.0f * t);
    });
  }

  void Hat(float start, float gain, RandomStream& noise) {
    Note(start, 0.05f, gain, [&noise](float t, float) { return (noise.value() * 2.0f - 1.0f) * std::exp(-80.0f * t); });
  }

  std::shared_ptr<AudioClip> Finish(const char* name) {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::abs(s));
    const float scale = peak > 0.0f ? 0.8f / peak : 1.0f;
    for (float& s : samples_) s *= scale;
    return AudioClip::Create(name, kRate, 1, std::move(samples_));
  }

 private:
  std::vector<float> samples_;
};

struct Song {
  float bpm;
  int bars;
  std::vector<std::vector<int>> chords;  // one chord (MIDI notes) per bar, cycled
  bool drums;
  float leadGain;
};

std::shared_ptr<AudioClip> Compose(const char* name, const Song& song, std::uint64_t seed) {
  const float beat = 60.0f / song.bpm;
  const float bar = 4.0f * beat;
  Track track(bar * song.bars);
  RandomStream dice(seed);
  for (int b = 0; b < song.bars; ++b) {
    const auto& chord = song.chords[b % song.chords.size()];
    const float barStart = b * bar;
    // Pad: the chord held over the bar.
    for (int note : chord) {
      const float hz = NoteHz(note);
      track.Note(barStart, bar, 0.12f, [hz](float t, float len) {
        const float swell = std::min(1.0f, t / 0.08f) * std::min(1.0f, (len - t) / 0.1f);
        return Triangle(hz * t) * swell;
      });
    }
    // Bass on the root, every beat, an octave down.
    const float bassHz = NoteHz(chord[0] - 12);
    for (int k = 0; k < 4; ++k) {
      track.Note(barStart + k * beat, beat * 0.9f, 0.3f,
                 [bassHz](float t, float len) { return Saw(bassHz * t) * 0.6f * Pluck(t, len, 0.01f); });
    }
    // Lead: an eighth-note arpeggio over the chord tones, an octave up, with a little variation.
    for (int k = 0; k < 8; ++k) {
      const int note = chord[dice.Range(0, static_cast<int>(chord.size()))] + 12;
      const float hz = NoteHz(note);
      track.Note(barStart + k * beat * 0.5f, beat * 0.45f, song.leadGain,
                 [hz](float t, float len) { return Square(hz * t, 0.3f) * 0.35f * Pluck(t, len); });
    }
    if (song.drums) {
      for (int k = 0; k < 4; ++k) track.Kick(barStart + k * beat, 0.55f);
      for (int k = 0; k < 8; ++k) track.Hat(barStart + k * beat * 0.5f + beat * 0.25f, 0.12f, dice);
    }
  }
  return track.Finish(name);
}

std::shared_ptr<AudioClip> Click() {
  Track track(0.05f);
  track.Note(0.0f, 0.05f, 1.0f, [](float t, float len) {
    return (std::sin(kTau * 1400.0f * t) + 0.4f * std::sin(kTau * 2800.0f * t)) * Pluck(t, len, 0.001f);
  });
  return track.Finish("click");
}

std::shared_ptr<AudioClip> Boost() {
  Track track(0.4f);
  RandomStream noise(7);
  track.Note(0.0f, 0.4f, 1.0f, [&noise](float t, float len) {
    // The pitch climbs two octaves from 300 Hz over the sound; this is its integral.
    const float phase = 300.0f * len / std::log(4.0f) * (std::pow(4.0f, t / len) - 1.0f);
    const float tone = Saw(phase) * 0.5f + std::sin(kTau * phase) * 0.5f;
    const float air = (noise.value() * 2.0f - 1.0f) * 0.25f;
    return (tone + air) * std::sin(std::numbers::pi_v<float> * t / len);
  });
  return track.Finish("boost");
}

SoundBank Synthesise() {
  // C major: C, Am, F, G for the race; gentler F, C, Dm, Bb-less G for the menu; a rising
  // I-IV-V-I fanfare for the end.
  const Song race{128.0f, 8, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, true, 0.16f};
  const Song menu{96.0f, 8, {{53, 57, 60}, {60, 64, 67}, {50, 53, 57}, {55, 59, 62}}, false, 0.1f};
  const Song end{112.0f, 4, {{60, 64, 67, 72}, {65, 69, 72}, {67, 71, 74}, {60, 64, 67, 72}}, true, 0.2f};
  return {Compose("menu music", menu, 11), Compose("race music", race, 23), Compose("end track", end, 5), Click(),
          Boost()};
}

}  // namespace

const SoundBank& SoundBank::Get() {
  static const SoundBank bank = Synthesise();
  return bank;
}

}  // namespace ll::game
