/*
 * Tests clips whose samples are made later by a recipe, and the baker that decides when that work
 * is done: on playing, in slices per frame, or on a worker thread. A stepped recipe makes the work
 * countable, so tests can tell in which frame a clip becomes ready. Through the mixer they check
 * the order of baking, and that a sound started too early keeps its place in time even though it
 * is not heard yet. Time spent baking must never shift playback, so a clip that was ready from the
 * start often runs alongside for comparison.
 */
#include "engine/audio/ClipBaker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/NullAudioDevice.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace ll::test {
namespace {

constexpr int kRate = 48000;
constexpr std::size_t kFramesPerTick = 800;  // a 60 Hz frame at 48 kHz

// Makes `frames` of `value` (each sample also marked by which step wrote it) in `steps` equal
// steps, or `made` frames when a test wants a recipe that breaks its promise.
class SteppedRecipe final : public AudioClip::Recipe {
 public:
  SteppedRecipe(std::size_t frames, int steps, float value, std::size_t made)
      : frames_(frames), steps_(steps), value_(value), made_(made) {}

  bool Step() override {
    // Multiplying before dividing spreads the remainder over the steps and leaves no gap. For
    // 14400 frames in 7 steps the bounds are 0, 2057, 4114 and so on, and the last is exactly
    // 14400.
    const std::size_t from = made_ * static_cast<std::size_t>(done_) / static_cast<std::size_t>(steps_);
    ++done_;
    const std::size_t to = made_ * static_cast<std::size_t>(done_) / static_cast<std::size_t>(steps_);
    for (std::size_t i = from; i < to; ++i) samples_.push_back(value_ + static_cast<float>(done_) * 1e-6f);
    return done_ == steps_;
  }
  // Moves the samples out, so it is meant to be called once, after Step has returned true.
  std::vector<float> TakeSamples() override { return std::move(samples_); }

 private:
  std::size_t frames_;
  int steps_;
  float value_;
  std::size_t made_;
  int done_ = 0;
  std::vector<float> samples_;
};

// Builds a clip whose recipe keeps its promise: the length announced to the clip and the number of
// samples made are the same.
std::shared_ptr<AudioClip> SteppedClip(float seconds, int steps, float value = 0.5f, std::string name = "stepped") {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  return AudioClip::CreateBaked(std::move(name), kRate, 1, frames,
                                std::make_unique<SteppedRecipe>(frames, steps, value, frames));
}

// Adds the choice of baking mode to the audio fixture; the baker belongs to the mixer, so a mode
// stays set for the rest of the test.
class ClipBakerTest : public AudioFixture {
 protected:
  void BakeWith(ClipBaker::Mode mode, float sliceSeconds = ClipBaker::kDefaultSliceSeconds) {
    mixer().clipBaker().SetMode(mode, sliceSeconds);
  }
};

TEST_F(ClipBakerTest, BakedClipKnowsItsLengthBeforeItsSamplesAndKeepsIt) {
  const auto clip = SteppedClip(0.5f, 4);
  EXPECT_FALSE(clip->ready());
  EXPECT_EQ(clip->frameCount(), 24000u);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->samples().size(), 24000u);  // reading the samples bakes them
  EXPECT_TRUE(clip->ready());
  EXPECT_EQ(clip->frameCount(), 24000u);
}

TEST_F(ClipBakerTest, BakingStepByStepMakesTheSameSamplesAsAtOnce) {
  const auto atOnce = SteppedClip(0.3f, 7);
  const auto stepped = SteppedClip(0.3f, 7);
  atOnce->Bake();
  // Counting starts at one because the call that returns true ends the loop without passing
  // through the increment.
  int steps = 1;
  while (!stepped->BakeStep()) ++steps;
  EXPECT_EQ(steps, 7);
  ASSERT_EQ(stepped->samples().size(), atOnce->samples().size());
  EXPECT_TRUE(std::equal(stepped->samples().begin(), stepped->samples().end(), atOnce->samples().begin()));
}

TEST_F(ClipBakerTest, RecipeThatBreaksItsPromiseIsFittedToTheLengthAndLoggedOnce) {
  struct Case {
    std::size_t made;
    float lastSample;
  };
  // With 100 samples made, frame 199 lies in the padding and is silent. With 300 the surplus is
  // cut, and frame 199 still holds the recipe's value.
  for (const Case& c : {Case{100, 0.0f}, Case{300, 0.5f}}) {
    log.Clear();
    const auto clip =
        AudioClip::CreateBaked("liar", kRate, 1, 200, std::make_unique<SteppedRecipe>(200, 1, 0.5f, c.made));
    ASSERT_EQ(clip->samples().size(), 200u) << c.made;
    // The recipe wrote 0.5 plus a mark of 1e-6, which is far less than half a stored step, so it
    // reads back as exactly 0.5.
    EXPECT_EQ(clip->Sample(199, 0), c.lastSample) << c.made;
    EXPECT_EQ(log.Count("Audio clip \"liar\" was baked with " + std::to_string(c.made) +
                        " samples instead of 200; it is cut or padded with silence to its length"),
              1)
        << c.made;
  }
  EXPECT_EQ(AudioClip::CreateBaked("nothing", kRate, 1, 10, nullptr), nullptr);
  EXPECT_TRUE(log.Contains("Audio clip \"nothing\" has no recipe to bake; it is not played", LogLevel::Error));
}

TEST_F(ClipBakerTest, DeviceThatWantsNoSamplesNeverBakesAndKeepsTheSameTime) {
  mixer().SetDevice(std::make_unique<NullAudioDevice>(kRate, false));
  for (const ClipBaker::Mode mode :
       {ClipBaker::Mode::WhenPlayed, ClipBaker::Mode::InSlices, ClipBaker::Mode::OnWorker}) {
    BakeWith(mode);
    // The counter belongs to the class and not to a clip, so earlier tests may have raised it;
    // only the difference counts.
    const std::uint64_t stepsBefore = AudioClip::bakeStepsRun();
    const auto late = SteppedClip(0.5f, 4);
    AudioSource& baked = MakeSource(late);
    AudioSource& ready = MakeSource(ConstantClip(0.5f, 0.5f));
    baked.Play();
    ready.Play();
    // Both clips last 0.5 s, or 30 frames, so 40 frames take in the end of playback too. The times
    // are compared exactly, as the unbaked clip must go through the same steps as the ready one.
    for (int frame = 0; frame < 40; ++frame) {
      ASSERT_EQ(baked.isPlaying(), ready.isPlaying()) << frame;
      ASSERT_EQ(baked.time(), ready.time()) << frame;
      Frame();
    }
    EXPECT_FALSE(baked.isPlaying());
    EXPECT_FALSE(late->ready());
    EXPECT_EQ(AudioClip::bakeStepsRun(), stepsBefore);
  }
}

TEST_F(ClipBakerTest, WhenPlayedBakesAPlayedClipBeforeItsFirstBlockAndLeavesTheOthers) {
  // No mode is chosen here, so this also pins down the mode in which the mixer's baker starts.
  RecordingAudioDevice& device = UseRecordingDevice(kRate);
  const auto played = SteppedClip(1.0f, 5, 0.5f);
  const auto unplayed = SteppedClip(1.0f, 5, 0.25f);
  MakeSource(played).Play();
  MakeSource(unplayed);
  Frame();
  EXPECT_TRUE(played->ready());
  EXPECT_FALSE(unplayed->ready());
  // The first sample is already at full level: a clip baked in time gets no fade-in.
  EXPECT_NEAR(device.lastBlock.front(), 0.5f, 1e-4f);
}

TEST_F(ClipBakerTest, SlicesBakeWhatPlaysFirstThenTheShortestAStepAFrameAtLeast) {
  UseRecordingDevice(kRate);
  BakeWith(ClipBaker::Mode::InSlices, 0.0f);  // no time to spare: one step a frame
  // At one step a frame, the playing clip takes frames 1 to 3, the short effect frame 4 and the
  // waiting clip frames 5 to 7. The waiting clip is created first, so neither the order of
  // creation nor that of the sources could give this result.
  const auto waiting = SteppedClip(0.2f, 3, 0.25f);
  const auto playing = SteppedClip(0.2f, 3, 0.5f);
  const auto effect = SteppedClip(0.05f, 1, 0.75f);
  MakeSource(waiting);
  MakeSource(playing, /*loop=*/true).Play();
  MakeSource(effect);
  Frames(2);
  EXPECT_FALSE(playing->ready());
  Frame();
  EXPECT_TRUE(playing->ready());
  EXPECT_FALSE(effect->ready());
  Frame();
  EXPECT_TRUE(effect->ready());
  EXPECT_FALSE(waiting->ready());
  Frames(2);
  EXPECT_FALSE(waiting->ready());
  Frame();
  EXPECT_TRUE(waiting->ready());
}

TEST_F(ClipBakerTest, SliceOfNoLengthFallsBackToTheDefaultWithOneLine) {
  // Only negative and NaN slices are refused. Zero is a valid setting, which other tests use to
  // get a single step a frame.
  for (const float slice : {-1.0f, std::nanf("")}) {
    log.Clear();
    ClipBaker baker;
    baker.SetMode(ClipBaker::Mode::InSlices, slice);
    EXPECT_EQ(baker.mode(), ClipBaker::Mode::InSlices);
    ASSERT_EQ(log.lines().size(), 1u) << slice;
    EXPECT_NE(log.lines()[0].text.find("; using 0.003"), std::string::npos) << log.lines()[0].text;
  }
}

TEST_F(ClipBakerTest, WindowStyleRunGetsEveryClipEventually) {
  for (const ClipBaker::Mode mode : {ClipBaker::Mode::InSlices, ClipBaker::Mode::OnWorker}) {
    UseRecordingDevice(kRate);
    BakeWith(mode);
    std::vector<std::shared_ptr<AudioClip>> clips;
    // None of the sources is played, so these clips become ready only through the baker's own work
    // in the background.
    for (int i = 0; i < 4; ++i) {
      clips.push_back(SteppedClip(0.5f, 50, 0.1f * static_cast<float>(i + 1)));
      MakeSource(clips.back(), /*loop=*/i == 0);
    }
    const auto allReady = [&] {
      return std::all_of(clips.begin(), clips.end(), [](const auto& c) { return c->ready(); });
    };
    // Four clips of 50 steps need 200 frames at the slowest slicing pace, so 2000 leaves ample
    // room. The limit turns a stalled baker into a failed test instead of an endless loop.
    for (int frame = 0; frame < 2000 && !allReady(); ++frame) {
      Frame();
      // Frames here are simulated and pass in no time, while the worker needs real time to get on.
      if (mode == ClipBaker::Mode::OnWorker) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(allReady()) << static_cast<int>(mode);
    for (std::size_t i = 0; i < clips.size(); ++i) {
      // Baked on this thread by reading its samples, the fresh clip shows what the recipe gives
      // without slices or a worker.
      const auto fresh = SteppedClip(0.5f, 50, 0.1f * static_cast<float>(i + 1));
      EXPECT_TRUE(std::equal(clips[i]->samples().begin(), clips[i]->samples().end(), fresh->samples().begin())) << i;
    }
  }
}

TEST_F(ClipBakerTest, LoopStartedBeforeItsClipIsReadyFadesInWhereItHasGotTo) {
  RecordingAudioDevice& device = UseRecordingDevice(kRate);
  BakeWith(ClipBaker::Mode::InSlices, 0.0f);
  const auto clip = SteppedClip(1.0f, 4, 0.5f);
  AudioSource& music = MakeSource(clip, /*loop=*/true);
  // A ready clip of the same length, filled with zeros, serves as a clock: it shows where the loop
  // should be and adds nothing to the mix.
  AudioSource& twin = MakeSource(ConstantClip(1.0f, 0.0f), /*loop=*/true);
  music.Play();
  twin.Play();
  Frames(3);  // three steps: not ready yet, and silent
  EXPECT_FALSE(clip->ready());
  for (float sample : device.received) ASSERT_EQ(sample, 0.0f);
  Frame();  // the last step, then its first block is heard
  ASSERT_TRUE(clip->ready());
  EXPECT_EQ(music.time(), twin.time());
  EXPECT_NEAR(device.lastBlock.front(), 0.0f, 1e-3f);
  EXPECT_GT(device.lastBlock.back(), 0.0f);
  // One block covers only the start of the fade, so its last sample is above silence but below a
  // tenth of the clip's level.
  EXPECT_LT(device.lastBlock.back(), 0.5f * 0.1f);
  const auto fadeFrames = static_cast<int>(AudioSource::kLateClipFadeSeconds * 60.0f);
  // With the block just heard this makes one block less than the whole fade, so full level must
  // not be reached yet. The two after it finish the fade with one to spare.
  Frames(fadeFrames - 2);
  EXPECT_LT(device.lastBlock.back(), 0.49f);
  Frames(2);
  EXPECT_NEAR(device.lastBlock.back(), 0.5f, 1e-4f);
  EXPECT_EQ(music.time(), twin.time());
}

TEST_F(ClipBakerTest, OneShotStartedBeforeItsClipIsReadyIsSkippedAndHeardWhenPlayedAgain) {
  RecordingAudioDevice& device = UseRecordingDevice(kRate);
  BakeWith(ClipBaker::Mode::InSlices, 0.0f);
  const auto clip = SteppedClip(0.2f, 2, 0.5f);
  AudioSource& effect = MakeSource(clip);
  effect.Play();
  Frames(3);  // ready after the second frame's step, yet the rest of this play stays silent
  ASSERT_TRUE(clip->ready());
  EXPECT_TRUE(effect.isPlaying());
  for (float sample : device.received) ASSERT_EQ(sample, 0.0f);
  // 3 + 9 frames are the clip's full 0.2 s, so being silent does not prolong the play.
  Frames(9);  // 0.2 s in all: over on time
  EXPECT_FALSE(effect.isPlaying());
  effect.Play();
  Frame();
  // The second play begins with the clip ready, so it is heard from its first sample and at full
  // level.
  EXPECT_NEAR(device.lastBlock.front(), 0.5f, 1e-4f);
  EXPECT_EQ(device.lastBlock.size(), 2 * kFramesPerTick);
}

}  // namespace
}  // namespace ll::test
