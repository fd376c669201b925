#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

using AudioClipTest = SceneFixture;

TEST_F(AudioClipTest, LengthFollowsFramesAndRate) {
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

  auto notNumbers = AudioClip::Create("nan", 48000, 1, {0.5f, std::nanf(""), INFINITY});
  ASSERT_TRUE(notNumbers);
  EXPECT_EQ(notNumbers->Sample(0, 0), 0.5f);
  EXPECT_EQ(notNumbers->Sample(1, 0), 0.0f);
  EXPECT_EQ(notNumbers->Sample(2, 0), 0.0f);
  EXPECT_EQ(log.Count("Audio clip \"nan\" has 2 samples that are not numbers; they are played as silence"), 1);
}

}  // namespace
}  // namespace ll::test
