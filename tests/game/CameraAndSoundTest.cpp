/*
 * Checks the follow camera's damping and the race's volume fades by advancing them a counted
 * number of steps and comparing the result with worked-out values. The damping function is first
 * called directly, with the caller's velocity carried from one step to the next, and then seen at
 * work in a race scene. The camera scene advances by physics steps, the sound scenes by frames.
 * Each scene test lays the floor and begins the scene before it touches the camera or an audio
 * source.
 */
#include "engine/audio/AudioSource.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::CameraControls;

TEST(SmoothDampTest, SettlesOnAStillTargetWithoutOvershoot) {
  for (float smoothing : {0.05f, 0.2f, 1.0f}) {
    SCOPED_TRACE(smoothing);
    Vector3 position{0, 0, 0}, velocity{0};
    const Vector3 target{3, -1, 10};
    float lastDistance = glm::distance(position, target);
    // 500 steps of 0.02 s make 10 s, ten times the largest smoothing value, so even the slowest
    // case has time to settle.
    for (int step = 0; step < 500; ++step) {
      position = CameraControls::SmoothDamp(position, target, velocity, smoothing, 0.02f);
      const float distance = glm::distance(position, target);
      EXPECT_LE(distance, lastDistance + 1e-6f);  // always closing in, never past
      // The start is the origin, so the target vector is also the direction of travel; the dot
      // product turns negative once the position is beyond the target along it.
      EXPECT_GE(glm::dot(target - Vector3(0.0f), target - position), -1e-6f);
      lastDistance = distance;
    }
    EXPECT_LT(lastDistance, 1e-3f);
  }
}

TEST(SmoothDampTest, TinySmoothingLandsOnTheTargetInOneStep) {
  Vector3 velocity{0};
  const Vector3 out = CameraControls::SmoothDamp({0, 0, 0}, {5, 5, 5}, velocity, 0.0f, 0.02f);
  EXPECT_NEAR(glm::distance(out, Vector3(5.0f)), 0.0f, 1e-3f);
}

// At speed 100 a 0.02 s step could cover 2 units, far past a target 0.01 away. Both results are
// compared exactly: the velocity must be zero too, or it would carry into the next step.
TEST(SmoothDampTest, OvershootGuardStopsTheSpring) {
  Vector3 velocity{0, 0, 100};  // racing past the target
  const Vector3 out = CameraControls::SmoothDamp({0, 0, 0}, {0, 0, 0.01f}, velocity, 0.2f, 0.02f);
  EXPECT_EQ(out, Vector3(0, 0, 0.01f));
  EXPECT_EQ(velocity, Vector3(0.0f));
}

class FollowCameraTest : public RaceFixture {};

TEST_F(FollowCameraTest, CameraKeepsItsStartingOffsetFromAStillRunner) {
  Floor();
  Begin();
  const Vector3 offset = race.camera->offset;
  EXPECT_EQ(race.camera->transform().position(), runner().transform().position() + offset);
  runner().transform().Translate({2, 0, 0});  // a respawn-like jump
  Steps(1);
  const float firstStep = glm::distance(race.camera->transform().position(), runner().transform().position() + offset);
  EXPECT_GT(firstStep, 0.1f);  // glides rather than jumps
  Steps(100);
  EXPECT_LT(glm::distance(race.camera->transform().position(), runner().transform().position() + offset), 1e-3f);
}

class SoundFadeTest : public RaceFixture {
 protected:
  AudioSource& Source(int index) { return *race.sound->audioSource.at(index); }
};

// The race music keeps 99 % of its volume per step: 0.99^389 is about 0.02005 and 0.99^390 about
// 0.01985, the volume it must hold once stopped.
TEST_F(SoundFadeTest, RaceMusicFadesOutIn390FramesWhileTheEndTrackFadesIn) {
  Floor();
  Begin();
  ASSERT_TRUE(Source(1).isPlaying());  // the race music started with the scene
  Source(1).setVolume(1.0f);
  Source(2).setVolume(0.0f);
  race.sound->PlayEndSound();
  EXPECT_TRUE(Source(2).isPlaying());
  Frames(388);
  EXPECT_TRUE(Source(1).isPlaying());
  Frames(2);
  EXPECT_FALSE(Source(1).isPlaying());
  EXPECT_NEAR(Source(1).volume(), 0.0198f, 1e-4f);
  EXPECT_GT(Source(2).volume(), 0.97f);  // 391 steps of closing 1 % of the gap
}

TEST_F(SoundFadeTest, FadeInReachesNinetyPercentAfter230Frames) {
  Floor();
  Begin();
  Source(1).Stop();
  Source(2).setVolume(0.0f);
  race.sound->PlayEndSound();  // race music not playing: only the fade-in runs; its first step is at once
  // The volume after n steps is 1 - 0.99^n. The immediate step plus 228 frames makes 229 and gives
  // 0.8999; the next frame gives 0.9009.
  Frames(228);
  EXPECT_LT(Source(2).volume(), 0.9f);
  Frames(1);
  EXPECT_GE(Source(2).volume(), 0.9f);
  EXPECT_FALSE(Source(1).isPlaying());
}

TEST_F(SoundFadeTest, FullVolumeEndTrackJustPlays) {
  Floor();
  Begin();
  Source(2).setVolume(1.0f);
  race.sound->PlayEndSound();
  Frame();
  EXPECT_FLOAT_EQ(Source(2).volume(), 1.0f);
  EXPECT_TRUE(Source(2).isPlaying());
}

TEST_F(SoundFadeTest, ClickRestartsFromTheBeginning) {
  Floor();
  Begin();
  race.sound->PlayButtonPressedSound();
  // Moves the playback position off zero, so that the zero after the second press proves a
  // restart.
  Frames(1);
  EXPECT_GT(Source(3).time(), 0.0f);
  race.sound->PlayButtonPressedSound();
  EXPECT_FLOAT_EQ(Source(3).time(), 0.0f);
}

TEST_F(SoundFadeTest, MissingSourceIsLoggedNotFatal) {
  Floor();
  Begin();
  // Leaves indexes 0 to 2, so index 4 is out of range for the boost sound.
  race.sound->audioSource.resize(3);
  race.sound->PlayBoostSound();
  EXPECT_TRUE(log.Contains("SoundManager has no audio source 4", LogLevel::Error));
}

}  // namespace
}  // namespace ll::test
