/*
 * Follows an audio source through its states: started, paused, stopped, restarted, ended by its
 * clip, switched off with its object, and destroyed. Each test makes a source through the fixture,
 * calls it and lets whole frames pass, then reads isPlaying and time, as the position advances
 * with the frames. Where the sound itself matters a recording device is put in; the other tests
 * run on the mixer's default null device.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/NullAudioDevice.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace ll::test {
namespace {

// Length of the fixture's default frame, used to turn a number of frames into an expected
// position.
constexpr float kFrame = 1.0f / 60.0f;

using AudioSourceTest = AudioFixture;

TEST_F(AudioSourceTest, OneShotStopsAtTheEndOfItsClipOnTheNullDevice) {
  AudioSource& source = MakeSource(ConstantClip(0.5f, 0.1f));
  source.Play();
  Frames(29);  // 0.483 s
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 29 * kFrame, 1e-4);
  Frame();  // 0.5 s: the last frame of the clip has been played
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  // The cast is not checked at run time, so it holds only because this test leaves the mixer on
  // its default device.
  auto& device = static_cast<NullAudioDevice&>(mixer().device());
  // 30 frames at 800 audio frames each: the block in which the clip ends is handed over whole like
  // the others.
  EXPECT_EQ(device.discardedFrames(), 30u * 800u);
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAndKeepsPlaying) {
  AudioSource& source = MakeSource(ConstantClip(0.25f, 0.1f), /*loop=*/true);
  source.Play();
  Frames(18);  // 0.3 s into a 0.25 s clip
  EXPECT_TRUE(source.isPlaying());
  // 0.3 s less one full round of 0.25 s leaves 0.05 s; the remainder is kept instead of starting
  // over at zero.
  EXPECT_NEAR(source.time(), 0.05f, 1e-4);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningWhilePlaying) {
  RecordingAudioDevice& device = UseRecordingDevice(48000);
  // In a ramp each sample tells its own position, so the mixed block shows where playback really
  // restarted.
  AudioSource& source = MakeSource(RampClip(48000));
  source.Play();
  Frames(12);
  EXPECT_NEAR(source.time(), 0.2f, 1e-4);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  Frame();
  // The block after the restart begins with the clip's first samples again.
  EXPECT_FLOAT_EQ(device.lastBlock[0], 0.0f);
  // Index 2 is the left sample of the second frame, which the ramp puts one stored step above
  // zero.
  EXPECT_FLOAT_EQ(device.lastBlock[2], 1.0f / 32768.0f);
}

TEST_F(AudioSourceTest, StopSilencesAndRewinds) {
  RecordingAudioDevice& device = UseRecordingDevice(48000);
  AudioSource& source = MakeSource(ConstantClip(1.0f, 0.5f), /*loop=*/true);
  source.Play();
  Frames(3);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  Frame();
  // Stop takes effect for the whole next block, with no fading tail, so exact zeros are expected.
  for (float sample : device.lastBlock) ASSERT_EQ(sample, 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  AudioSource& source = MakeSource(ConstantClip(1.0f, 0.1f));
  source.Play();
  Frames(6);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  // Half a second goes by in the pause and must add nothing to the 0.1 s already played.
  Frames(30);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.1f, 1e-4);
  Frames(6);
  EXPECT_NEAR(source.time(), 0.2f, 1e-4);
}

TEST_F(AudioSourceTest, ClipAtHalfTheDeviceRateStillLastsItsLength) {
  // 0.5 s at 24000 frames a second is 12000 clip frames. Each 800-frame block may use up only 400
  // of them, so the clip again takes 30 frames; reading one clip frame per device frame would
  // finish in 15.
  AudioSource& source = MakeSource(ConstantClip(0.5f, 0.1f, 24000));
  source.Play();
  Frames(29);
  EXPECT_TRUE(source.isPlaying());
  Frame();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PitchShortensPlayback) {
  AudioSource& source = MakeSource(ConstantClip(1.0f, 0.1f));
  // At twice the speed the 1 s clip is used up in 0.5 s, which is frame 30.
  source.setPitch(2.0f);
  source.Play();
  Frames(29);
  EXPECT_TRUE(source.isPlaying());
  Frame();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndNotANumberIsRefused) {
  AudioSource& source = MakeSource(ConstantClip(0.1f, 0.1f));
  struct Case {
    float given;
    float expected;
  };
  // The value 0.0199 must come back exactly, so volumes inside the range are neither rounded to
  // coarser steps nor cut to zero when small.
  for (const Case c : {Case{0.3f, 0.3f}, Case{-0.5f, 0.0f}, Case{1.7f, 1.0f}, Case{0.0199f, 0.0199f}}) {
    source.setVolume(c.given);
    EXPECT_EQ(source.volume(), c.expected) << c.given;
  }
  source.setVolume(0.4f);
  // NaN compares false with both limits and would slip through a plain clamp, so it needs its own
  // refusal, which keeps the earlier 0.4.
  source.setVolume(std::nanf(""));
  EXPECT_EQ(source.volume(), 0.4f);
  EXPECT_EQ(log.Count("Audio source on \"speaker\" was given a volume that is not a number; the volume is unchanged"),
            1);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectIsBuilt) {
  AudioSource* source = nullptr;
  {
    // While the scope is open the new object is not yet awake. The clip is set inside it, so that
    // it is in place when closing the scope starts playback.
    Scene::BuildScope build(*scene);
    source = &scene->CreateGameObject("music").AddComponent<AudioSource>();
    source->setClip(ConstantClip(1.0f, 0.1f));
    EXPECT_FALSE(source->isPlaying());
  }
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsAndAnInactiveSourceRefusesToPlay) {
  AudioSource& source = MakeSource(ConstantClip(1.0f, 0.1f));
  source.Play();
  Frame();
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  // Play on an inactive source must leave an error and no pending start; after reactivation the
  // source needs a new call to Play.
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(log.Contains("Audio source on \"speaker\" is inactive and cannot play \"constant\"", LogLevel::Error));
  source.gameObject().SetActive(true);
  source.Play();
  Frame();
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipLogsOnceAndDoesNothing) {
  AudioSource& source = MakeSource(nullptr);
  source.Play();
  // The second call fails the same way but adds no second line, so a sound triggered over and over
  // cannot flood the log.
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(log.Count("Audio source on \"speaker\" has no clip to play"), 1);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsPlayback) {
  AudioSource& source = MakeSource(ConstantClip(1.0f, 0.1f));
  source.Play();
  // The new clip is as long as the old one, so the old position would still fit; playback stops
  // all the same.
  source.setClip(ConstantClip(1.0f, 0.2f));
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesTheMixer) {
  AudioSource& source = MakeSource(ConstantClip(1.0f, 0.1f));
  source.Play();
  EXPECT_EQ(mixer().sourceCount(), 1u);
  Object::Destroy(source.gameObject());
  // Destruction is carried out as the frame runs, so the mixer's count is read only after it.
  Frame();
  EXPECT_EQ(mixer().sourceCount(), 0u);
  // One more frame makes the mixer go through its sources again, which would touch a destroyed one
  // had it stayed listed.
  Frame();
}

}  // namespace
}  // namespace ll::test
