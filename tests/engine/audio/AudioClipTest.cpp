/*
 * Checks what AudioClip::Create makes of raw sample data: the frame count and length it derives,
 * the formats it turns away with a null clip, the damage it mends, and the rounding of samples for
 * storage. The tests need only the scene fixture, as no mixer or device takes part. Results are
 * read from the clip itself and from the fixture's log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

using AudioClipTest = SceneFixture;

TEST_F(AudioClipTest, LengthFollowsFramesAndRate) {
  // The same 4000 samples are 4000 mono frames but 2000 stereo ones, so at 8000 frames a second
  // they last 0.5 s and 0.25 s.
  auto mono = AudioClip::Create("mono", 8000, 1, std::vector<float>(4000, 0.0f));
  auto stereo = AudioClip::Create("stereo", 8000, 2, std::vector<float>(4000, 0.0f));
  ASSERT_TRUE(mono && stereo);
  EXPECT_FLOAT_EQ(mono->length(), 0.5f);
  EXPECT_FLOAT_EQ(stereo->length(), 0.25f);
  EXPECT_EQ(stereo->frameCount(), 2000u);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioClipTest, UnplayableFormatsAreRefusedWithOneError) {
  struct Case {
    int rate;
    int channels;
  };
  // Each row spoils one value and keeps the other valid, so a refusal can be traced to the channel
  // count (0 or 3) or to the rate (zero or negative).
  for (const Case c : {Case{48000, 0}, Case{48000, 3}, Case{0, 1}, Case{-44100, 2}}) {
    log.Clear();
    EXPECT_EQ(AudioClip::Create("bad", c.rate, c.channels, std::vector<float>(10, 0.0f)), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  }
}

TEST_F(AudioClipTest, DamagedSamplesAreRepairedAndReported) {
  auto halfFrame = AudioClip::Create("odd", 48000, 2, {0.1f, 0.2f, 0.3f});
  ASSERT_TRUE(halfFrame);
  EXPECT_EQ(halfFrame->frameCount(), 1u);
  EXPECT_TRUE(
      log.Contains("Audio clip \"odd\" ends in half a stereo frame; the last sample is dropped", LogLevel::Error));

  // Infinity counts as damage along with NaN: both turn to silence, and one line reports the two
  // together.
  auto notNumbers = AudioClip::Create("nan", 48000, 1, {0.5f, std::nanf(""), INFINITY});
  ASSERT_TRUE(notNumbers);
  EXPECT_EQ(notNumbers->Sample(0, 0), 0.5f);
  EXPECT_EQ(notNumbers->Sample(1, 0), 0.0f);
  EXPECT_EQ(notNumbers->Sample(2, 0), 0.0f);
  EXPECT_EQ(log.Count("Audio clip \"nan\" has 2 samples that are not numbers; they are played as silence"), 1);
}

// Samples are stored as 16-bit steps of 1/32768: each reads back as the nearest step, and a
// sample beyond full scale as the loudest step on its side.
TEST_F(AudioClipTest, SamplesReadBackAsTheNearestSixteenBitStep) {
  constexpr float kStep = 1.0f / 32768.0f;
  struct Case {
    float made;
    float heard;
  };
  // 0.3 * 32768 is 9830.4, which rounds to step 9830. 1.0 would be step 32768, one past the 16-bit
  // maximum of 32767, while -1.0 is exactly step -32768 and survives unchanged.
  const Case cases[] = {{0.0f, 0.0f},
                        {0.5f, 0.5f},
                        {-0.375f, -0.375f},
                        {-1.0f, -1.0f},
                        {1.0f, 1.0f - kStep},
                        {2.0f, 1.0f - kStep},
                        {-3.0f, -1.0f},
                        {0.3f, 9830.0f * kStep},
                        {-0.3f, -9830.0f * kStep},
                        {2.6f * kStep, 3.0f * kStep},
                        {-2.4f * kStep, -2.0f * kStep}};
  std::vector<float> made;
  for (const Case& c : cases) made.push_back(c.made);
  const auto clip = AudioClip::Create("steps", 8000, 1, made);
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->samples().size(), std::size(cases));
  // Exact comparison is right here, since a float holds every multiple of 1/32768 in this range
  // without rounding.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(clip->Sample(i, 0), cases[i].heard) << cases[i].made;
}

}  // namespace
}  // namespace ll::test
