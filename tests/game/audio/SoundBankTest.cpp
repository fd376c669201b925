#include "game/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/headless/HeadlessRace.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace ll::game {
namespace {

float NoteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Energy of `samples` at one frequency (Goertzel).
double EnergyAt(std::span<const std::int16_t> samples, int sampleRate, double hz) {
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / sampleRate);
  double previous = 0.0, beforePrevious = 0.0;
  for (const std::int16_t sample : samples) {
    const double current = AudioClip::FromPcm(sample) + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

bool InCMajor(int midi) {
  static constexpr int kSteps[] = {0, 2, 4, 5, 7, 9, 11};
  return std::find(std::begin(kSteps), std::end(kSteps), midi % 12) != std::end(kSteps);
}

float LargestStep(const AudioClip& clip) {
  float largest = 0.0f;
  for (std::size_t i = 1; i < clip.frameCount(); ++i)
    largest = std::max(largest, std::abs(clip.Sample(i, 0) - clip.Sample(i - 1, 0)));
  return largest;
}

constexpr std::shared_ptr<AudioClip> SoundBank::*kEveryClip[] = {
    &SoundBank::menuMusic, &SoundBank::raceMusic, &SoundBank::endTrack, &SoundBank::click, &SoundBank::boost};

bool SameBits(std::span<const std::int16_t> a, std::span<const std::int16_t> b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

struct LoopCase {
  const char* name;
  std::shared_ptr<AudioClip> SoundBank::*clip;
};

class SoundBankLoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(SoundBankLoopTest, IsLoudWithoutClippingAndJoinsItsStartWithoutAClick) {
  const AudioClip& clip = *(SoundBank::Get().*GetParam().clip);
  double sum = 0.0;
  float peak = 0.0f;
  for (const std::int16_t stored : clip.samples()) {
    const float s = AudioClip::FromPcm(stored);
    sum += s * s;
    peak = std::max(peak, std::abs(s));
  }
  EXPECT_LE(peak, 0.81f);
  EXPECT_GT(std::sqrt(sum / clip.frameCount()), 0.05) << "the loop is nearly silent";
  const float seam = std::abs(clip.Sample(0, 0) - clip.Sample(clip.frameCount() - 1, 0));
  EXPECT_LE(seam, LargestStep(clip)) << "the loop point jumps further than any step inside the music";
  EXPECT_LT(seam, 0.2f);
}

// The pitched voices sit in C major: summed over the notes of three octaves, the key's seven
// pitch classes carry far more energy than the other five. Mistuned notes, or the aliasing of
// naive saws and pulses, spread energy into the other five.
TEST_P(SoundBankLoopTest, StaysInKey) {
  const AudioClip& clip = *(SoundBank::Get().*GetParam().clip);
  double inKey = 0.0, outOfKey = 0.0;
  for (int midi = 48; midi < 84; ++midi)
    (InCMajor(midi) ? inKey : outOfKey) += EnergyAt(clip.samples(), clip.sampleRate(), NoteHz(midi));
  EXPECT_GT(inKey, 8.0 * outOfKey);
}

INSTANTIATE_TEST_SUITE_P(Music, SoundBankLoopTest,
                         ::testing::Values(LoopCase{"menu", &SoundBank::menuMusic},
                                           LoopCase{"race", &SoundBank::raceMusic},
                                           LoopCase{"end", &SoundBank::endTrack}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SoundBankTest, ClickIsShortAndEndsInSilence) {
  const AudioClip& click = *SoundBank::Get().click;
  click.Bake();
  EXPECT_LE(click.length(), 0.06f);
  EXPECT_LT(std::abs(click.Sample(click.frameCount() - 1, 0)), 1e-3f);
}

TEST(SoundBankTest, BoostRisesInPitch) {
  const AudioClip& boost = *SoundBank::Get().boost;
  const std::size_t quarter = boost.frameCount() / 4;
  const auto first = boost.samples().subspan(0, quarter);
  const auto last = boost.samples().subspan(3 * quarter, quarter);
  // It climbs two octaves from 300 Hz: near 360 Hz in its first quarter, near 1 kHz in its last.
  constexpr double kLow = 360.0, kHigh = 1000.0;
  EXPECT_GT(EnergyAt(first, boost.sampleRate(), kLow), EnergyAt(first, boost.sampleRate(), kHigh));
  EXPECT_GT(EnergyAt(last, boost.sampleRate(), kHigh), EnergyAt(last, boost.sampleRate(), kLow));
}

// Every clip's length is known before it is baked, and the score run a step at a time, the
// clips' steps interleaved, makes the very samples of the score run at once.
TEST(SoundBankTest, EveryClipBakedInSlicesMatchesItBakedAtOnce) {
  LogCapture log;
  const SoundBank atOnce = SoundBank::Make();
  const SoundBank sliced = SoundBank::Make();
  std::vector<std::size_t> promised;
  for (auto clip : kEveryClip) promised.push_back((sliced.*clip)->frameCount());
  std::vector<int> steps(std::size(kEveryClip), 0);
  for (bool allReady = false; !allReady;) {
    allReady = true;
    for (std::size_t i = 0; i < std::size(kEveryClip); ++i) {
      const AudioClip& clip = *(sliced.*kEveryClip[i]);
      if (clip.ready()) continue;
      ++steps[i];
      allReady = clip.BakeStep() && allReady;
    }
  }
  for (std::size_t i = 0; i < std::size(kEveryClip); ++i) {
    const AudioClip& a = *(atOnce.*kEveryClip[i]);
    const AudioClip& b = *(sliced.*kEveryClip[i]);
    EXPECT_FALSE(a.ready()) << a.name();
    a.Bake();
    EXPECT_EQ(b.frameCount(), promised[i]) << b.name();
    EXPECT_EQ(b.samples().size(), promised[i]) << b.name();
    EXPECT_TRUE(SameBits(a.samples(), b.samples())) << b.name();
    if (b.length() > 1.0f) {
      EXPECT_GT(steps[i], 100) << b.name() << " is baked in too few steps to be sliced";
    }
  }
  for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// FNV-1a over the bytes of the stored samples.
std::uint64_t Fingerprint(std::span<const std::int16_t> samples) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const std::byte b : std::as_bytes(samples)) {
    hash ^= static_cast<std::uint64_t>(b);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The sounds as they were composed and stored, bit for bit: a change to how they are made (to
// save time or memory while baking) must not change a single stored sample.
TEST(SoundBankTest, EveryClipIsTheSoundItWasComposedAs) {
  struct Case {
    std::shared_ptr<AudioClip> SoundBank::*clip;
    std::size_t samples;
    std::uint64_t fingerprint;
  };
  const Case cases[] = {{&SoundBank::menuMusic, 640000, 0x364bb2c63511fb94ull},
                        {&SoundBank::raceMusic, 480000, 0x30b0be2133d3ed89ull},
                        {&SoundBank::endTrack, 274285, 0xfb2fa3804816ff92ull},
                        {&SoundBank::click, 1600, 0x82c923c2f67fdbb1ull},
                        {&SoundBank::boost, 12800, 0x48c1c337dabfe317ull}};
  const SoundBank bank = SoundBank::Make();
  for (const Case& c : cases) {
    const AudioClip& clip = *(bank.*c.clip);
    EXPECT_EQ(clip.samples().size(), c.samples) << clip.name();
    EXPECT_EQ(Fingerprint(clip.samples()), c.fingerprint) << clip.name();
  }
}

// Nobody listens to a headless race: the bank and the sources exist and play, and nothing is
// synthesised.
TEST(SoundBankTest, SilentHeadlessRaceMakesNoSound) {
  const std::uint64_t before = AudioClip::bakeStepsRun();
  const HeadlessRaceResult race =
      PlayHeadlessRace({.level = 2, .seed = 3, .timeLimit = 3.0f, .followEndWindow = false});
  ASSERT_TRUE(race.loaded);
  EXPECT_GT(race.raceSeconds, 2.9f);
  EXPECT_EQ(AudioClip::bakeStepsRun(), before);
}

// A game that plays through a sound card bakes the clips a slice a frame, what plays first;
// every clip gets there, with the samples of the one-shot path, and the music is heard.
TEST(SoundBankTest, WindowStyleRunBakesEveryClipInSlicesWhileTheMusicPlays) {
  Engine engine;
  LogCapture log;
  Scene& scene = engine.sceneManager().ResetToEmptyScene("sound");
  AudioMixer& mixer = engine.GetOrAddSystem<AudioMixer>();
  auto device = std::make_unique<test::RecordingAudioDevice>(48000);
  test::RecordingAudioDevice& card = *device;
  mixer.SetDevice(std::move(device));
  mixer.clipBaker().SetMode(ClipBaker::Mode::InSlices, ClipBaker::kDefaultSliceSeconds);
  const SoundBank bank = SoundBank::Make();
  AudioSource* music = nullptr;
  {
    Scene::BuildScope build(scene);
    for (auto clip : kEveryClip) {
      AudioSource& source = scene.CreateGameObject((bank.*clip)->name()).AddComponent<AudioSource>();
      source.playOnAwake = false;
      source.loop = clip == &SoundBank::menuMusic;
      source.setClip(bank.*clip);
      if (!music) music = &source;
    }
  }
  music->Play();
  engine.Tick(1.0f / 60.0f);
  EXPECT_FALSE(bank.menuMusic->ready()) << "the first frame waited for the whole of the menu music";
  int frames = 1;
  const auto allReady = [&] {
    return std::all_of(std::begin(kEveryClip), std::end(kEveryClip), [&](auto clip) { return (bank.*clip)->ready(); });
  };
  for (; frames < 100000 && !allReady(); ++frames) engine.Tick(1.0f / 60.0f);
  ASSERT_TRUE(allReady());
  EXPECT_TRUE(std::any_of(card.lastBlock.begin(), card.lastBlock.end(), [](float s) { return s != 0.0f; }));
  const SoundBank atOnce = SoundBank::Make();
  for (auto clip : kEveryClip)
    EXPECT_TRUE(SameBits((atOnce.*clip)->samples(), (bank.*clip)->samples())) << (bank.*clip)->name();
}

}  // namespace
}  // namespace ll::game
