/*
 * Drives the mixer frame by frame and inspects the interleaved stereo blocks it submits. Source,
 * group and master gains, the limiter, the carrying of fractional frames and the handling of a
 * late or absent device are checked through those blocks or through the playback position. Most
 * tests install a recording device first, start sources on constant clips and then call Frame,
 * which stands for 1/60 s by default. Constant clips make each expected sample a short product or
 * sum that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace ll::test {
namespace {

using AudioMixerTest = AudioFixture;

TEST_F(AudioMixerTest, MixedSamplesScaleWithSourceAndMasterVolume) {
  struct Case {
    float sourceVolume;
    float masterVolume;
  };
  const Case cases[] = {{1.0f, 1.0f}, {0.5f, 1.0f}, {0.25f, 0.5f}, {0.0f, 1.0f}, {1.0f, 0.0f}};
  RecordingAudioDevice& device = UseRecordingDevice(48000);
  for (const Case& c : cases) {
    // A new source serves each case and is stopped at the end of it; left running, it would add
    // its sound to the next case's block.
    AudioSource& source = MakeSource(ConstantClip(1.0f, 0.625f));
    source.setVolume(c.sourceVolume);
    mixer().setMasterVolume(c.masterVolume);
    source.Play();
    Frame();
    // One frame at 48 kHz is 48000 / 60 = 800 audio frames, and two channels make that 1600
    // floats.
    ASSERT_EQ(device.lastBlock.size(), 1600u);
    const float expected = 0.625f * c.sourceVolume * c.masterVolume;
    // Looking at both ends of the very first block shows that a newly started source is at its
    // full gain from the first sample, without a glide.
    EXPECT_FLOAT_EQ(device.lastBlock.front(), expected) << c.sourceVolume << " x " << c.masterVolume;
    EXPECT_FLOAT_EQ(device.lastBlock.back(), expected) << c.sourceVolume << " x " << c.masterVolume;
    source.Stop();
  }
}

TEST_F(AudioMixerTest, StereoClipKeepsItsChannelsAndMonoFeedsBoth) {
  RecordingAudioDevice& device = UseRecordingDevice(48000);
  std::vector<float> samples;
  // 4800 stereo frames last 0.1 s, well beyond the one block that is examined. The mono clip adds
  // 0.125 to both sides, giving 0.25 + 0.125 = 0.375 on the left and -0.375 + 0.125 = -0.25 on the
  // right.
  for (int i = 0; i < 4800; ++i) samples.insert(samples.end(), {0.25f, -0.375f});
  MakeSource(AudioClip::Create("stereo", 48000, 2, samples)).Play();
  MakeSource(ConstantClip(1.0f, 0.125f)).Play();
  Frame();
  EXPECT_FLOAT_EQ(device.lastBlock[0], 0.375f);
  EXPECT_FLOAT_EQ(device.lastBlock[1], -0.25f);
}

TEST_F(AudioMixerTest, VolumeChangeGlidesAcrossOneBlock) {
  RecordingAudioDevice& device = UseRecordingDevice(48000);
  AudioSource& source = MakeSource(ConstantClip(1.0f, 0.5f));
  source.Play();
  Frame();
  source.setVolume(0.0f);
  Frame();
  const std::vector<float>& block = device.lastBlock;
  // Samples alternate left and right, so a stride of two compares the left channel with itself. No
  // sample may rise while the volume falls.
  for (std::size_t i = 2; i < block.size(); i += 2) ASSERT_LE(block[i], block[i - 2]) << i;
  EXPECT_GT(block.front(), 0.49f);
  EXPECT_FLOAT_EQ(block.back(), 0.0f);
  // The glide must be finished within its block, so the following one starts at silence.
  Frame();
  EXPECT_FLOAT_EQ(device.lastBlock.front(), 0.0f);
}

TEST_F(AudioMixerTest, AGroupsGainScalesOnlyItsOwnSourcesOverTheirVolumes) {
  RecordingAudioDevice& device = UseRecordingDevice(48000);
  AudioSource& music = MakeSource(ConstantClip(1.0f, 0.75f), true, "music");
  music.group = AudioGroup::Music;
  music.setVolume(0.5f);
  AudioSource& click = MakeSource(ConstantClip(1.0f, 0.125f), true, "click");
  EXPECT_EQ(click.group, AudioGroup::Effects);  // what a source plays as unless it is music
  mixer().SetGroupGain(AudioGroup::Music, 0.5f);
  music.Play();
  click.Play();
  Frame();
  // The music passes through its volume and its group's gain, 0.75 * 0.5 * 0.5 = 0.1875, and the
  // click adds its untouched 0.125, giving 0.3125.
  EXPECT_FLOAT_EQ(device.lastBlock.front(), 0.75f * 0.5f * 0.5f + 0.125f);
  EXPECT_FLOAT_EQ(music.volume(), 0.5f);  // each owner keeps its own gain
  EXPECT_FLOAT_EQ(music.audibleVolume(), 0.25f);
  EXPECT_FLOAT_EQ(click.audibleVolume(), 1.0f);

  mixer().SetGroupGain(AudioGroup::Effects, 0.0f);
  mixer().SetGroupGain(AudioGroup::Music, 1.0f);
  Frame();
  // The end of the block is read because both new gains must have arrived by then: the click is
  // silent and the music is back to its own volume, 0.75 * 0.5 = 0.375.
  EXPECT_FLOAT_EQ(device.lastBlock.back(), 0.75f * 0.5f);
}

// A switch flipped glides over a fifth of a second of real time, block by block without a step,
// also while the game's clock stands still (a paused race).
TEST_F(AudioMixerTest, AGroupGlidesToItsNewGainOverAFifthOfASecondOfRealTime) {
  RecordingAudioDevice& device = UseRecordingDevice(48000);
  AudioSource& music = MakeSource(ConstantClip(2.0f, 0.5f), true);
  music.group = AudioGroup::Music;
  music.Play();
  Frame();
  engine->time().timeScale = 0.0f;
  mixer().GlideGroupGain(AudioGroup::Music, 0.0f);
  std::vector<float> gains;
  // Carried from block to block, this value also makes the first sample of a block answer to the
  // last one before it, so a jump at the seam fails the test.
  float lastSample = device.lastBlock.back();
  for (int frame = 0; frame < 30; ++frame) {
    Frame(1.0f / 60.0f);
    gains.push_back(mixer().groupGain(AudioGroup::Music));
    for (float sample : device.lastBlock) {
      ASSERT_LE(sample, lastSample) << frame;
      lastSample = sample;
    }
    EXPECT_FLOAT_EQ(lastSample, 0.5f * gains.back()) << frame;
  }
  // 0.2 s at 60 frames a second: 12 frames from full to silent (give or take the rounding of 12
  // float steps, a thirteenth that finds nothing to hear).
  EXPECT_NEAR(gains[0], 1.0f - 1.0f / 12.0f, 1e-5f);
  // After 11 of 12 steps about 1/12, or 0.083, should be left, so a glide that ends early is
  // caught here.
  EXPECT_GT(gains[10], 0.05f);
  EXPECT_NEAR(gains[11], 0.0f, 1e-6f);
  EXPECT_EQ(gains[12], 0.0f);
  EXPECT_FLOAT_EQ(device.lastBlock.back(), 0.0f);
  EXPECT_TRUE(music.isPlaying());  // silenced, not stopped

  mixer().GlideGroupGain(AudioGroup::Music, 1.0f);
  // Six frames are 0.1 s, half of the glide, so the way up has reached 0.5.
  Frames(6);
  EXPECT_NEAR(mixer().groupGain(AudioGroup::Music), 0.5f, 1e-5f);
  mixer().SetGroupGain(AudioGroup::Music, 0.0f);  // at once: the glide under way is over
  // If the old glide were still alive, this frame would lift the gain by a twelfth from the zero
  // just set.
  Frame();
  EXPECT_FLOAT_EQ(mixer().groupGain(AudioGroup::Music), 0.0f);
}

TEST_F(AudioMixerTest, GroupGainsOutsideTheRangeAreClampedAndOnesThatAreNoNumberRefused) {
  log.Clear();
  mixer().SetGroupGain(AudioGroup::Effects, 2.0f);
  EXPECT_FLOAT_EQ(mixer().groupGain(AudioGroup::Effects), 1.0f);
  mixer().SetGroupGain(AudioGroup::Effects, -1.0f);
  EXPECT_FLOAT_EQ(mixer().groupGain(AudioGroup::Effects), 0.0f);
  mixer().GlideGroupGain(AudioGroup::Effects, std::nanf(""));
  mixer().SetGroupGain(AudioGroup::Effects, std::nanf(""));
  // Twenty frames outlast the 0.2 s of a glide, so a glide towards NaN would have shown in the
  // gain by now.
  Frames(20);
  EXPECT_FLOAT_EQ(mixer().groupGain(AudioGroup::Effects), 0.0f);
  // Only the two NaN calls log a line; clamping 2 and -1 is silent.
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AudioMixerTest, FractionsOfAFrameAreCarriedToLaterBlocks) {
  // 1000 frames/s at 60 frames a second is 16 2/3 audio frames per block.
  RecordingAudioDevice& device = UseRecordingDevice(1000);
  Frames(60);
  // 60 blocks of 16 2/3 frames make 1000 in a second. Dropping the fraction each time would leave
  // 60 * 16 = 960, far outside the tolerance of one frame. The division by two turns samples into
  // frames.
  EXPECT_NEAR(static_cast<double>(device.received.size()) / 2.0, 1000.0, 1.0);
  EXPECT_GE(device.submits, 59);
}

TEST_F(AudioMixerTest, LoudSumIsLimitedBelowFullScaleAndQuietSoundPassesUnchanged) {
  struct Case {
    float in;
    float out;
  };
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{-0.8f, -0.8f}}) {
    EXPECT_FLOAT_EQ(AudioMixer::SoftLimit(c.in), c.out) << c.in;
  }
  // Above the knee the output keeps rising with the input but never passes full scale.
  float previous = AudioMixer::kLimiterKnee;
  // Neighbouring inputs must give strictly rising outputs, and the negative side must mirror the
  // positive one. For the huge inputs further down only the ceiling is tested, with 1.0 itself
  // allowed.
  for (float in = 0.85f; in < 1.6f; in += 0.05f) {
    const float out = AudioMixer::SoftLimit(in);
    EXPECT_GT(out, previous) << in;
    EXPECT_FLOAT_EQ(AudioMixer::SoftLimit(-in), -out);
    previous = out;
  }
  for (const float in : {1.0f, 2.0f, 10.0f, 1e6f}) EXPECT_LE(AudioMixer::SoftLimit(in), 1.0f) << in;
  RecordingAudioDevice& device = UseRecordingDevice(48000);
  // Two sources at 0.5 sum to exactly 1.0, which is above the knee, so the mixed sample must come
  // out between 0.9 and full scale.
  for (int i = 0; i < 2; ++i) MakeSource(ConstantClip(1.0f, 0.5f)).Play();
  Frame();
  EXPECT_LT(device.lastBlock.front(), 1.0f);
  EXPECT_GT(device.lastBlock.front(), 0.9f);
}

TEST_F(AudioMixerTest, PlaybackFollowsRealTimeWhenTheGameClockStops) {
  AudioSource& source = MakeSource(ConstantClip(1.0f, 0.1f));
  source.Play();
  Time::setTimeScale(0.0f);
  // 12 frames of 1/60 s are 0.2 s of real time, although the game clock does not move at all.
  Frames(12);
  EXPECT_NEAR(source.time(), 0.2f, 1e-4);
}

TEST_F(AudioMixerTest, BackloggedDeviceMissesBlocksButPlaybackAdvances) {
  RecordingAudioDevice& device = UseRecordingDevice(48000);
  device.pretendQueued = 48000;  // a second behind
  AudioSource& source = MakeSource(ConstantClip(1.0f, 0.1f));
  source.Play();
  Frames(6);
  EXPECT_EQ(device.submits, 0);
  // Blocks are withheld while the queue is long, but the position still moves on by 6/60 s, so the
  // sound keeps in step with the game instead of lagging behind it.
  EXPECT_NEAR(source.time(), 0.1f, 1e-4);
  device.pretendQueued = 0;
  Frame();
  EXPECT_EQ(device.submits, 1);
}

TEST_F(AudioMixerTest, MissingDeviceFallsBackToTheNullDevice) {
  mixer().SetDevice(nullptr);
  EXPECT_TRUE(log.Contains("Audio mixer was given no device; sound goes to the null device", LogLevel::Error));
  // The clip lasts exactly the six frames that follow, so its end proves that the fallback device
  // still drives playback.
  AudioSource& source = MakeSource(ConstantClip(0.1f, 0.1f));
  source.Play();
  Frames(6);
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace ll::test

namespace ll::test {
namespace {

// A device that discards the sound lets the mixer skip building blocks; playback must still
// end, loop and report `time` exactly as it does while mixing.
TEST_F(AudioMixerTest, SkippingTheMixKeepsPlaybackTheSame) {
  struct Timeline {
    bool oneShotPlaying;
    float loopTime;
  };
  // Plays the same two sounds from the start on a null device that either wants the mix or does
  // not, and returns one entry per frame. The 40 frames cover 0.667 s, enough for the one-shot to
  // end after 0.5 s and for the loop to wrap at 0.3 s and 0.6 s.
  auto play = [&](bool mixes) {
    mixer().SetDevice(std::make_unique<NullAudioDevice>(48000, mixes));
    AudioSource& oneShot = MakeSource(ConstantClip(0.5f, 0.3f));
    AudioSource& looping = MakeSource(ConstantClip(0.3f, 0.3f));
    looping.loop = true;
    oneShot.Play();
    looping.Play();
    std::vector<Timeline> timeline;
    for (int i = 0; i < 40; ++i) {
      Frame();
      timeline.push_back({oneShot.isPlaying(), looping.time()});
    }
    // The sources stay in the scene after the run, so both are stopped to keep them out of the
    // next one.
    oneShot.Stop();
    looping.Stop();
    return timeline;
  };
  const auto mixed = play(true);
  const auto skipped = play(false);
  for (std::size_t i = 0; i < mixed.size(); ++i) {
    EXPECT_EQ(skipped[i].oneShotPlaying, mixed[i].oneShotPlaying) << "frame " << i;
    EXPECT_NEAR(skipped[i].loopTime, mixed[i].loopTime, 1e-4f) << "frame " << i;
  }
  EXPECT_FALSE(skipped.back().oneShotPlaying);
  // The skipping run came last, so the mixer must hold no block now.
  EXPECT_TRUE(mixer().lastBlock().empty());
}

}  // namespace
}  // namespace ll::test
