#include "game/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace ll::game {
namespace {

float NoteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Energy of `samples` at one frequency (Goertzel).
double EnergyAt(std::span<const float> samples, int sampleRate, double hz) {
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / sampleRate);
  double previous = 0.0, beforePrevious = 0.0;
  for (float sample : samples) {
    const double current = sample + coefficient * previous - beforePrevious;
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
  for (std::size_t i = 1; i < clip.frameCount(); ++i) largest = std::max(largest, std::abs(clip.Sample(i, 0) - clip.Sample(i - 1, 0)));
  return largest;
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
  for (float s : clip.samples()) {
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
  for (int midi = 48; midi < 84; ++midi) (InCMajor(midi) ? inKey : outOfKey) += EnergyAt(clip.samples(), clip.sampleRate(), NoteHz(midi));
  EXPECT_GT(inKey, 8.0 * outOfKey);
}

INSTANTIATE_TEST_SUITE_P(Music, SoundBankLoopTest,
                         ::testing::Values(LoopCase{"menu", &SoundBank::menuMusic}, LoopCase{"race", &SoundBank::raceMusic},
                                           LoopCase{"end", &SoundBank::endTrack}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SoundBankTest, ClickIsShortAndEndsInSilence) {
  const AudioClip& click = *SoundBank::Get().click;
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

}  // namespace
}  // namespace ll::game
