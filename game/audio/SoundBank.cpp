#include "game/audio/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace ll::game {
namespace {

constexpr int kRate = 32000;  // Hz; plenty for these timbres and a quarter of the memory of 48 kHz stereo
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr float kPeak = 0.8f;  // every clip is scaled to this peak: loud, with headroom for the mix

// Equal temperament from MIDI note numbers: 69 is A4 = 440 Hz.
float NoteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Band-limited correction at a waveform's jump (polyBLEP): without it, bright saws and pulses
// alias into inharmonic whistles above the note, which is what makes naive synth music sound
// out of tune. `phase` in 0..1, `step` = frequency / sample rate.
float PolyBlep(float phase, float step) {
  if (phase < step) {
    const float x = phase / step;
    return x + x - x * x - 1.0f;
  }
  if (phase > 1.0f - step) {
    const float x = (phase - 1.0f) / step;
    return x * x + x + x + 1.0f;
  }
  return 0.0f;
}

// Phases here are never negative, so truncation is the floor, and far cheaper than std::floor.
float Fraction(float x) { return x - static_cast<float>(static_cast<int>(x)); }

float Saw(float hz, float t) {
  const float phase = Fraction(hz * t);
  return 2.0f * phase - 1.0f - PolyBlep(phase, hz / kRate);
}

float Pulse(float hz, float t, float duty) {
  const float phase = Fraction(hz * t);
  const float shifted = Fraction(phase + 1.0f - duty);
  return (Saw(hz, t) - (2.0f * shifted - 1.0f - PolyBlep(shifted, hz / kRate))) * 0.5f;
}

float Triangle(float hz, float t) { return 4.0f * std::abs(Fraction(hz * t) - 0.5f) - 1.0f; }

// How a note's loudness moves: a linear attack, an exponential fall that loses
// `decayPerLength` nepers over the note (4: -35 dB by its end), and a linear release into exact
// silence so that no note ends on a click.
struct Shape {
  float attack;            // s
  float decayPerLength;    // nepers over the whole note
  float release = 0.005f;  // s
};

std::size_t Frames(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

// `voice(t)` shaped by `shape` over a note `length` long, as `(t, length) -> sample`, called
// once per sample in order; the fall is kept as a running product, which costs a multiply per
// sample instead of an exponential.
template <class Voice>
auto ShapedVoice(float length, Shape shape, Voice voice) {
  const float fallPerSample = std::exp(-shape.decayPerLength / (length * kRate));
  return [shape, fallPerSample, fall = 1.0f, voice](float t, float len) mutable {
    const float edges = std::min({1.0f, t / shape.attack, (len - t) / shape.release});
    const float level = edges * fall;
    fall *= fallPerSample;
    return voice(t) * level;
  };
}

// The longest pass over a track that one step makes: 256 KiB of samples.
constexpr std::size_t kChunkFrames = std::size_t{1} << 16;

class Track;
class EchoedLine;

// A clip's synthesis written down as small steps (a note each, a chunk of an echo or of the final
// scaling) and run later in the order written, a few at a time or all at once: either way every
// sample is the same sum in the same order. The score owns what its steps work on.
class Score {
 public:
  Score() = default;
  Score(const Score&) = delete;
  Score& operator=(const Score&) = delete;
  ~Score();

  void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool done() const { return next_ == steps_.size(); }
  void RunNext() { steps_[next_++](); }

  // What the steps work on lives as long as the score; the steps hold references to it.
  Track& NewTrack(float seconds, bool loops);
  EchoedLine& NewEchoedLine(Track& into, float delay, float feedback);
  RandomStream& NewNoise(std::uint64_t seed) { return noises_.emplace_back(seed); }
  std::vector<float>& output() { return output_; }

 private:
  std::vector<std::function<void()>> steps_;
  std::size_t next_ = 0;
  std::vector<std::unique_ptr<Track>> tracks_;  // held by pointer: the steps refer to them
  std::vector<std::unique_ptr<EchoedLine>> lines_;
  std::deque<RandomStream> noises_;  // a deque: growing it moves none
  std::vector<float> output_;
};

// Adds `body(from, to)` over 0..count to the score as steps of a chunk each, in order: a pass
// over a whole song is too long for one slice of a frame.
template <class Body>
void InChunks(Score& score, std::size_t count, Body body) {
  for (std::size_t from = 0; from < count; from += kChunkFrames) {
    const std::size_t to = std::min(count, from + kChunkFrames);
    score.Then([body, from, to]() mutable { body(from, to); });
  }
}

// A mono buffer that notes are summed into. A looping track wraps whatever rings past its end
// (a pad's release, an echo) round to its start, so the loop point has no seam. Every change is
// a step of the score, made when the score runs it.
class Track {
 public:
  Track(Score& score, float seconds, bool loops) : score_(score), frames_(Frames(seconds)), loops_(loops) {
    // Reserving touches no memory; the zeros are written a chunk at a time.
    score_.Then([this] { samples_.reserve(frames_); });
    InChunks(score_, frames_, [this](std::size_t, std::size_t to) { samples_.resize(to, 0.0f); });
  }

  template <class Voice>
  void Note(float start, float length, float gain, Voice voice) {
    score_.Then([this, start, length, gain, voice]() mutable { Sum(start, length, gain, voice); });
  }

  template <class Voice>
  void Shaped(float start, float length, float gain, Shape shape, Voice voice) {
    Note(start, length, gain, ShapedVoice(length, shape, voice));
  }

  void Kick(float start, float gain) {
    Shaped(start, 0.3f, gain, {0.002f, 9.0f}, [](float t) {
      // The pitch falls from 140 Hz to 48 Hz; the phase is the integral of that sweep.
      const float phase = 48.0f * t + 92.0f / 28.0f * (1.0f - std::exp(-28.0f * t));
      return std::sin(kTau * phase);
    });
  }

  void Snare(float start, float gain, RandomStream& noise) {
    Shaped(start, 0.18f, gain, {0.001f, 7.0f}, [&noise](float t) {
      const float body = std::sin(kTau * 185.0f * t) * std::exp(-30.0f * t);
      const float rattle = (noise.value() * 2.0f - 1.0f) * 0.7f;
      return body + rattle;
    });
  }

  void Hat(float start, float gain, RandomStream& noise) {
    float previous = 0.0f;
    Shaped(start, 0.05f, gain, {0.0005f, 6.0f}, [&noise, previous](float) mutable {
      // Differenced noise: only the hiss, none of the rumble.
      const float white = noise.value() * 2.0f - 1.0f;
      const float hiss = white - previous;
      previous = white;
      return hiss * 0.5f;
    });
  }

  // Adds `chunk` to the samples from `from` on.
  void Add(std::size_t from, std::span<const float> chunk) {
    for (std::size_t i = 0; i < chunk.size(); ++i) samples_[from + i] += chunk[i];
  }
  std::size_t frames() const { return frames_; }
  bool loops() const { return loops_; }

  // Scales the track to the clip's peak and hands it to the score as the clip's samples.
  void Finish() {
    InChunks(score_, frames_, [this](std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to; ++i) peak_ = std::max(peak_, std::abs(samples_[i]));
    });
    InChunks(score_, frames_, [this](std::size_t from, std::size_t to) {
      const float scale = peak_ > 0.0f ? kPeak / peak_ : 1.0f;
      for (std::size_t i = from; i < to; ++i) samples_[i] *= scale;
    });
    score_.Then([this] { score_.output() = std::move(samples_); });
  }

 private:
  template <class Voice>
  void Sum(float start, float length, float gain, Voice& voice) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t at = first + i;
      if (at >= samples_.size()) {
        if (!loops_) break;
        at %= samples_.size();
      }
      const float t = static_cast<float>(i) / kRate;
      samples_[at] += gain * voice(t, length);
    }
  }

  Score& score_;
  std::size_t frames_;
  std::vector<float> samples_;
  bool loops_;
  float peak_ = 0.0f;
};

// A line of notes under a feedback echo `delay` seconds long (room around the lead without a
// reverb's cost), added into a track a chunk at a time: it never holds a whole song of samples,
// only the chunk being made and the echo's ring. A looping line is echoed as if two copies ran
// end to end, keeping the second, so the echoes of its last notes ring on over its start; only
// the last `delay` of echoed sound is ever read back, so a ring that long stands in for the
// copies. Every sample is the same sum in the same order as summing the notes into a buffer of
// their own, echoing that and adding it to the track.
class EchoedLine {
 public:
  EchoedLine(Score& score, Track& into, float delay, float feedback)
      : score_(score),
        into_(into),
        frames_(into.frames()),
        loops_(into.loops()),
        lag_(static_cast<std::size_t>(delay * kRate)),
        feedback_(feedback) {
    if (lag_ >= frames_) lag_ = 0;  // an echo longer than the line is left out
  }

  template <class Voice>
  void Shaped(float start, float length, float gain, Shape shape, Voice voice) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    notes_.push_back({first, count, length, gain, ShapedVoice(length, shape, voice), {}});
  }

  // Once every note is written: the line's steps, after the track's own notes.
  void Finish() {
    score_.Then([this] { KeepWrappedTails(); });
    if (lag_ > 0) {
      score_.Then([this] {
        ring_.assign(lag_, 0.0f);
        ringSlot_ = 0;
      });
      // The first copy of a loop only fills the ring with its echoed sound.
      if (loops_) {
        score_.Then([this] { StartPass(); });
        InChunks(score_, frames_, [this](std::size_t from, std::size_t to) {
          const std::vector<float>& dry = Dry(from, to);
          for (std::size_t i = from; i < to; ++i) EchoAt(i, dry[i - from]);
        });
      }
    }
    score_.Then([this] { StartPass(); });
    InChunks(score_, frames_, [this, kept = loops_ ? frames_ : 0](std::size_t from, std::size_t to) {
      std::vector<float>& chunk = Dry(from, to);
      if (lag_ > 0) {
        for (std::size_t i = from; i < to; ++i) chunk[i - from] = EchoAt(kept + i, chunk[i - from]);
      }
      into_.Add(from, {chunk.data(), to - from});
    });
    score_.Then([this] {
      std::vector<float>().swap(ring_);
      std::vector<float>().swap(chunk_);
      notes_.clear();
    });
  }

 private:
  using Voice = std::function<float(float, float)>;
  struct Note {
    std::size_t first, count;  // samples
    float length;              // s
    float gain;
    Voice voice;              // as written; each pass plays a fresh copy
    std::vector<float> tail;  // of a looping line: what rings past its end, wrapped to its start
    std::size_t tailAt = 0;   // where the tail's first sample lands
  };

  std::size_t MainCount(const Note& note) const {
    return note.first >= frames_ ? 0 : std::min(note.count, frames_ - note.first);
  }

  // What rings past a looping line's end lands at its start, before the note itself is heard in
  // a pass; those few samples are made once, from the note's start, and kept.
  void KeepWrappedTails() {
    if (!loops_) return;
    for (Note& note : notes_) {
      const std::size_t main = MainCount(note);
      if (main == note.count) continue;
      note.tailAt = note.first + main - frames_;
      Voice voice = note.voice;
      for (std::size_t i = 0; i < note.count; ++i) {
        const float sample = note.gain * voice(static_cast<float>(i) / kRate, note.length);
        if (i >= main) note.tail.push_back(sample);
      }
    }
  }

  void StartPass() {
    playing_.clear();
    for (const Note& note : notes_) playing_.push_back(note.voice);
  }

  // The notes' sum over from..to, each note's samples in its own order across the chunks; a
  // pass asks for each chunk once, in order.
  std::vector<float>& Dry(std::size_t from, std::size_t to) {
    chunk_.assign(to - from, 0.0f);
    for (std::size_t n = 0; n < notes_.size(); ++n) {
      const Note& note = notes_[n];
      // The wrapped tail is summed in the note's turn, as into a buffer of the whole line.
      const std::size_t tailEnd = note.tailAt + note.tail.size();
      for (std::size_t at = std::max(from, note.tailAt); at < std::min(to, tailEnd); ++at) {
        chunk_[at - from] += note.tail[at - note.tailAt];
      }
      const std::size_t end = note.first + MainCount(note);
      for (std::size_t at = std::max(from, note.first); at < std::min(to, end); ++at) {
        const std::size_t i = at - note.first;
        chunk_[at - from] += note.gain * playing_[n](static_cast<float>(i) / kRate, note.length);
      }
    }
    return chunk_;
  }

  // The echoed sample at `at` of the copies run end to end: the dry sample plus the echo of the
  // one a ring's length earlier, which the ring holds until the new sample takes its place. Calls
  // come in order of `at`, so the ring's slot moves on by one each time.
  float EchoAt(std::size_t at, float dry) {
    float& slot = ring_[ringSlot_];
    const float wet = at < ring_.size() ? dry : dry + feedback_ * slot;
    slot = wet;
    if (++ringSlot_ == ring_.size()) ringSlot_ = 0;
    return wet;
  }

  Score& score_;
  Track& into_;
  std::size_t frames_;
  bool loops_;
  std::size_t lag_;  // samples; 0: no echo
  float feedback_;
  std::vector<Note> notes_;
  std::vector<Voice> playing_;  // this pass's copies of the notes' voices
  std::vector<float> chunk_;    // the dry sum of the chunk being made
  std::vector<float> ring_;     // the echo's last `delay` of echoed sound
  std::size_t ringSlot_ = 0;    // where the next echoed sample goes
};

Score::~Score() = default;

EchoedLine& Score::NewEchoedLine(Track& into, float delay, float feedback) {
  return *lines_.emplace_back(std::make_unique<EchoedLine>(*this, into, delay, feedback));
}

Track& Score::NewTrack(float seconds, bool loops) {
  return *tracks_.emplace_back(std::make_unique<Track>(*this, seconds, loops));
}

// Pitches of C major from `midi` upwards or downwards by scale steps.
constexpr std::array<int, 7> kMajorSteps{0, 2, 4, 5, 7, 9, 11};

bool InKey(int midi) {
  const int pitchClass = ((midi % 12) + 12) % 12;
  return std::find(kMajorSteps.begin(), kMajorSteps.end(), pitchClass) != kMajorSteps.end();
}

int ScaleStep(int midi, int direction) {
  int next = midi + direction;
  while (!InKey(next)) next += direction;
  return next;
}

// The chord tone nearest `midi`, in any octave.
int NearestChordTone(int midi, const std::vector<int>& chord) {
  int best = chord[0];
  for (int tone : chord) {
    for (int octave = -24; octave <= 24; octave += 12) {
      if (std::abs(tone + octave - midi) < std::abs(best - midi)) best = tone + octave;
    }
  }
  return best;
}

struct Song {
  float bpm;
  int bars;
  std::vector<std::vector<int>> chords;  // one chord (MIDI notes) per bar, cycled
  bool drums;
  float leadGain;
  int leadCentre;  // MIDI note the melody stays around
  bool loops;
};

// One bar of the melody as eighth notes: -1 rests, 0 holds, 1 plays a new note.
using Rhythm = std::array<int, 8>;

// The melody is a four-bar phrase over the chord cycle, then its repeat with a new last bar that
// leads back to the start: a tune a player can hum rather than a random walk. Strong beats land
// on chord tones; the notes between move by scale steps and stay near the song's centre.
class Melody {
 public:
  struct Event {
    int eighth;  // of the bar, 0..7
    int midi;
    int eighths;  // length
  };

  Melody(const Song& song, std::uint64_t seed) : song_(song), dice_(seed), pitch_(song.leadCentre) {
    constexpr int kPhraseBars = 4;
    for (int b = 0; b < song.bars; ++b) {
      const bool repeat = b >= kPhraseBars && b < song.bars - 1;
      bars_.push_back(repeat ? bars_[static_cast<std::size_t>(b - kPhraseBars)] : Compose(b));
    }
  }

  const std::vector<Event>& Bar(int b) const { return bars_[static_cast<std::size_t>(b)]; }

 private:
  std::vector<Event> Compose(int b) {
    const Rhythm rhythm = DrawRhythm();
    const auto& chord = song_.chords[static_cast<std::size_t>(b) % song_.chords.size()];
    std::vector<Event> events;
    for (int k = 0; k < 8; ++k) {
      if (rhythm[static_cast<std::size_t>(k)] != 1) continue;
      const bool strong = k % 4 == 0;
      pitch_ = strong ? StrongBeatTone(chord) : StepTowardCentre();
      int length = 1;
      while (k + length < 8 && rhythm[static_cast<std::size_t>(k + length)] == 0) ++length;
      events.push_back({k, pitch_, length});
    }
    return events;
  }

  Rhythm DrawRhythm() {
    Rhythm rhythm{};
    for (std::size_t k = 0; k < rhythm.size(); ++k) {
      const int roll = dice_.Range(0, 10);
      rhythm[k] = k % 4 == 0 ? 1 : (roll < 5 ? 1 : (roll < 8 ? 0 : -1));
    }
    return rhythm;
  }

  int StrongBeatTone(const std::vector<int>& chord) {
    const bool strayed = std::abs(pitch_ - song_.leadCentre) > 7;
    return NearestChordTone(strayed ? song_.leadCentre : pitch_ + dice_.Range(-3, 4), chord);
  }

  int StepTowardCentre() {
    const int pull = pitch_ > song_.leadCentre + 5 ? -1 : (pitch_ < song_.leadCentre - 5 ? 1 : 0);
    const int direction = pull != 0 ? pull : (dice_.Range(0, 2) == 0 ? -1 : 1);
    return ScaleStep(pitch_, direction);
  }

  const Song& song_;
  RandomStream dice_;
  int pitch_;
  std::vector<std::vector<Event>> bars_;
};

void AddPad(Track& track, const std::vector<int>& chord, float start, float length) {
  for (int note : chord) {
    const float hz = NoteHz(note);
    // Two triangles a few cents apart: a slow chorus that keeps the held chord alive.
    track.Shaped(start, length + 0.15f, 0.09f, {0.12f, 0.0f, 0.15f},
                 [hz](float t) { return (Triangle(hz * 0.997f, t) + Triangle(hz * 1.003f, t)) * 0.5f; });
  }
}

void AddBass(Track& track, int root, float start, float beat, bool driving) {
  const float hz = NoteHz(root - 12);
  const int notes = driving ? 8 : 4;
  const float length = beat * (driving ? 0.45f : 0.9f);
  for (int k = 0; k < notes; ++k) {
    const float octave = driving && k % 2 == 1 ? 2.0f : 1.0f;  // the race bass bounces on the off-beats
    track.Shaped(start + k * beat * 4.0f / notes, length, 0.28f, {0.004f, 2.5f}, [hz, octave](float t) {
      // A saw softened by its own sine: round, but still heard on a phone's speaker.
      return Saw(hz * octave, t) * 0.4f + std::sin(kTau * hz * octave * t) * 0.6f;
    });
  }
}

void AddDrums(Track& track, float start, float beat, RandomStream& noise) {
  for (int k = 0; k < 4; ++k) track.Kick(start + k * beat, 0.6f);
  track.Snare(start + beat, 0.3f, noise);
  track.Snare(start + 3.0f * beat, 0.3f, noise);
  for (int k = 0; k < 8; ++k) track.Hat(start + k * beat * 0.5f, k % 2 == 1 ? 0.16f : 0.08f, noise);
}

// The length of a song's clip, known without composing it.
float SongSeconds(const Song& song) {
  const float beat = 60.0f / song.bpm;
  const float bar = 4.0f * beat;
  return bar * song.bars;
}

void Compose(Score& score, const Song& song, std::uint64_t seed) {
  const float beat = 60.0f / song.bpm;
  const float bar = 4.0f * beat;
  Track& track = score.NewTrack(SongSeconds(song), song.loops);
  EchoedLine& lead = score.NewEchoedLine(track, beat * 0.75f, 0.3f);
  Melody melody(song, seed);
  RandomStream& noise = score.NewNoise(seed * 31 + 7);
  for (int b = 0; b < song.bars; ++b) {
    const auto& chord = song.chords[static_cast<std::size_t>(b) % song.chords.size()];
    const float barStart = b * bar;
    AddPad(track, chord, barStart, bar);
    AddBass(track, chord[0], barStart, beat, song.drums);
    for (const Melody::Event& event : melody.Bar(b)) {
      const float hz = NoteHz(event.midi);
      lead.Shaped(barStart + event.eighth * beat * 0.5f, event.eighths * beat * 0.5f * 0.92f, song.leadGain,
                  {0.006f, 2.0f}, [hz](float t) { return Pulse(hz, t, 0.3f); });
    }
    if (song.drums) AddDrums(track, barStart, beat, noise);
  }
  lead.Finish();
  track.Finish();
}

constexpr float kClickSeconds = 0.05f;
constexpr float kBoostSeconds = 0.4f;

void Click(Score& score) {
  Track& track = score.NewTrack(kClickSeconds, false);
  track.Shaped(0.0f, kClickSeconds, 1.0f, {0.001f, 6.0f},
               [](float t) { return std::sin(kTau * 1400.0f * t) + 0.4f * std::sin(kTau * 2800.0f * t); });
  track.Finish();
}

void Boost(Score& score) {
  Track& track = score.NewTrack(kBoostSeconds, false);
  RandomStream& noise = score.NewNoise(7);
  track.Note(0.0f, kBoostSeconds, 1.0f, [&noise](float t, float len) {
    // The pitch climbs two octaves from 300 Hz over the sound; this is its integral.
    const float phase = 300.0f * len / std::log(4.0f) * (std::pow(4.0f, t / len) - 1.0f);
    const float tone = (2.0f * Fraction(phase) - 1.0f) * 0.35f + std::sin(kTau * phase) * 0.65f;
    const float air = (noise.value() * 2.0f - 1.0f) * 0.2f;
    return (tone + air) * std::sin(std::numbers::pi_v<float> * t / len);
  });
  track.Finish();
}

// Writes its score on the first step (which is cheap) and runs it a step at a time, so a clip
// nobody bakes costs nothing but its name and length.
class ScoreRecipe final : public AudioClip::Recipe {
 public:
  explicit ScoreRecipe(std::function<void(Score&)> write) : write_(std::move(write)) {}

  bool Step() override {
    if (!score_) {
      score_.emplace();
      write_(*score_);
    } else {
      score_->RunNext();
    }
    return score_->done();
  }

  std::vector<float> TakeSamples() override { return std::move(score_->output()); }

 private:
  std::function<void(Score&)> write_;
  std::optional<Score> score_;
};

std::shared_ptr<AudioClip> Baked(const char* name, float seconds, std::function<void(Score&)> write) {
  return AudioClip::CreateBaked(name, kRate, 1, Frames(seconds), std::make_unique<ScoreRecipe>(std::move(write)));
}

std::shared_ptr<AudioClip> SongClip(const char* name, const Song& song, std::uint64_t seed) {
  return Baked(name, SongSeconds(song), [song, seed](Score& score) { Compose(score, song, seed); });
}

}  // namespace

SoundBank SoundBank::Make() {
  // All in C major so that every clip sits with every other: C, Am, F, G drives the race; F, C,
  // Dm, G sways in the menu; a rising I-IV-V-I fanfare plays after the finish.
  const Song race{128.0f, 8, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, true, 0.2f, 76, true};
  const Song menu{96.0f, 8, {{53, 57, 60}, {60, 64, 67}, {50, 53, 57}, {55, 59, 62}}, false, 0.16f, 72, true};
  const Song end{112.0f, 4, {{60, 64, 67, 72}, {65, 69, 72}, {67, 71, 74}, {60, 64, 67, 72}}, true, 0.22f, 79, true};
  return {SongClip("menu music", menu, 11), SongClip("race music", race, 23), SongClip("end track", end, 5),
          Baked("click", kClickSeconds, Click), Baked("boost", kBoostSeconds, Boost)};
}

const SoundBank& SoundBank::Get() {
  static const SoundBank bank = Make();
  return bank;
}

}  // namespace ll::game
