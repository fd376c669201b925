/*
 * Drives particle systems frame by frame inside a test scene and checks how many particles live,
 * where they are and whether the system still plays or emits. A system is built with MakePuff,
 * given particles through Play, Emit or SetParticles, then advanced with Frame, Frames or Simulate
 * before its state is read back. Play arms the emission, but burst particles appear with the next
 * simulated frame, whereas Emit, SetParticles, Stop and Clear change the count at once. The log
 * captured by the fixture is shared by a whole test, so checks on its size cover what was reported
 * since the test began.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/particles/ParticleSimulationSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

// Counts matching lines, not matches: a line that holds the text twice adds one. This lets a test
// prove that a bad setting met on many frames was reported a single time.
int CountContaining(const LogCapture& log, std::string_view part) {
  int n = 0;
  for (const LogLine& line : log.lines()) n += line.text.find(part) != std::string::npos ? 1 : 0;
  return n;
}

constexpr float kFrame = 1.0f / 60.0f;

// Settings of a dust puff: one burst, nothing in between, particles that live one second.
struct PuffSettings {
  int burst = 12;
  float lifetime = 1.0f;  // s
  // Shorter than the lifetime, so by default emission ends while the particles still live, and
  // isEmitting and isPlaying can be told apart.
  float duration = 0.5f;  // s
  bool looping = false;
  bool playOnAwake = false;
  int maxParticles = 1000;
};

class ParticleSystemTest : public SceneFixture {
 protected:
  // Without a render callback, systems that are not set to AlwaysSimulate hold still, and the
  // counts below would stay at zero.
  ParticleSystemTest() { DrawFrames(); }
  // The build scope closes on return, so the component wakes with its settings in place and
  // playOnAwake takes effect before the caller gets the reference. Pass a parent to make the new
  // system part of a family for Play, Stop and Clear.
  ParticleSystem& MakePuff(const char* name, PuffSettings s = {}, Transform* parent = nullptr) {
    Scene::BuildScope build(*scene);  // fields are set before the component wakes
    ParticleSystem& ps = scene->CreateGameObject(name, parent).AddComponent<ParticleSystem>();
    ps.main().startLifetime = s.lifetime;
    ps.main().duration = s.duration;
    ps.main().looping = s.looping;
    ps.main().playOnAwake = s.playOnAwake;
    ps.main().maxParticles = s.maxParticles;
    // With the steady rate at zero, the counts in a test come from the burst alone unless the test
    // sets a rate itself.
    ps.emission().rateOverTime = 0.0f;
    // Fills slot 0 even when the count is 0, so burstCount is 1 for a system made here. Tests that
    // need another burst overwrite this slot.
    ps.emission().SetBurst(0, {.time = 0.0f, .count = s.burst});
    return ps;
  }
};

TEST_F(ParticleSystemTest, ABurstEmitsExactlyItsCount) {
  for (int count : {0, 1, 3, 53}) {
    ParticleSystem& ps = MakePuff("coins", {.burst = count, .lifetime = 3.0f});
    ps.Play();
    // The burst is due at time 0, so one frame is enough to fire it.
    Frame();
    EXPECT_EQ(ps.particleCount(), count);
    // One second is past the 0.5 s duration but short of the 3 s lifetime: a repeated burst would
    // raise the count, and no particle has died to hide it.
    Simulate(1.0f);
    EXPECT_EQ(ps.particleCount(), count) << "a single burst does not repeat";
  }
}

TEST_F(ParticleSystemTest, RepeatedBurstsFireTheirCyclesAtTheirTimes) {
  ParticleSystem& ps = MakePuff("sparks", {.lifetime = 5.0f, .duration = 2.0f});
  // Replaces the default burst of 12 at time 0. The cycles fall at 0.1, 0.35 and 0.6 s with 4
  // particles each, 12 in total.
  ps.emission().SetBurst(0, {.time = 0.1f, .count = 4, .cycleCount = 3, .repeatInterval = 0.25f});
  ps.Play();
  Simulate(0.05f);
  EXPECT_EQ(ps.particleCount(), 0);
  Simulate(0.1f);  // 0.15 s: first cycle
  EXPECT_EQ(ps.particleCount(), 4);
  Simulate(0.5f);  // 0.65 s: all three
  EXPECT_EQ(ps.particleCount(), 12);
  // Now at 1.65 s, still inside the 2 s duration and the 5 s lifetime, so a fourth cycle would
  // show.
  Simulate(1.0f);
  EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(ParticleSystemTest, LoopingRestartsTheBurstsEveryCycle) {
  ParticleSystem& ps = MakePuff("loop", {.burst = 5, .lifetime = 10.0f, .duration = 0.5f, .looping = true});
  ps.Play();
  // Three cycles of 5 give 15. The 10 s lifetime keeps the first burst alive for the count.
  Simulate(1.2f);  // cycles starting at 0, 0.5 and 1.0
  EXPECT_EQ(ps.particleCount(), 15);
  EXPECT_TRUE(ps.isEmitting());
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsAtItsRate) {
  ParticleSystem& ps = MakePuff("rain", {.burst = 0, .lifetime = 10.0f, .duration = 10.0f});
  ps.emission().rateOverTime = 30.0f;
  ps.Play();
  Simulate(1.0f);
  // 30 per second for one second gives 30; the tolerance of one allows for a particle that falls
  // due right at the edge of the last frame.
  EXPECT_NEAR(ps.particleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, TheParticleLimitCapsEveryWayIn) {
  struct Case {
    int limit;
    int burst;
    int expected;
  };
  // A limit of 0 lets nothing in, 5 cuts the burst of 10 in half, and 50 leaves it whole.
  for (Case c : {Case{0, 10, 0}, Case{5, 10, 5}, Case{50, 10, 10}}) {
    ParticleSystem& ps = MakePuff("speed lines", {.burst = c.burst, .lifetime = 5.0f, .maxParticles = c.limit});
    ps.Play();
    Frame();
    EXPECT_EQ(ps.particleCount(), c.expected) << "limit " << c.limit;
    // Emit works without a frame. With limit 50 the 10 burst particles and 20 new ones make 30;
    // with limit 5 the count stays at 5.
    ps.Emit(20);
    EXPECT_EQ(ps.particleCount(), std::min(c.limit, c.burst + 20)) << "limit " << c.limit;
    // A hundred is above the largest limit, so writing particles directly has to be capped in all
    // three cases.
    std::vector<Particle> many(100, Particle{.startLifetime = 5.0f, .remainingLifetime = 5.0f});
    ps.SetParticles(many);
    EXPECT_EQ(ps.particleCount(), std::min(c.limit, 100)) << "limit " << c.limit;
  }
}

TEST_F(ParticleSystemTest, RaisingTheLimitLetsMoreIn) {
  ParticleSystem& ps = MakePuff("speed lines", {.burst = 0, .lifetime = 5.0f, .duration = 5.0f, .maxParticles = 0});
  ps.emission().rateOverTime = 100.0f;
  ps.Play();
  Simulate(0.5f);
  EXPECT_EQ(ps.particleCount(), 0);
  // The rate offers about 100 particles in the next second, of which 50 fit. None dies meanwhile,
  // as the lifetime is 5 s.
  ps.main().maxParticles += 50;
  Simulate(1.0f);
  EXPECT_EQ(ps.particleCount(), 50);
  ps.main().maxParticles = 20;
  // The lowered limit is checked after a frame, since trimming belongs to the simulation step.
  Frame();
  EXPECT_EQ(ps.particleCount(), 20) << "a lowered limit trims what lives";
}

TEST_F(ParticleSystemTest, StopEmittingLetsLiveParticlesRunOut) {
  ParticleSystem& ps = MakePuff("dust", {.lifetime = 1.0f, .looping = true});
  ps.emission().rateOverTime = 20.0f;
  ps.Play();
  Simulate(0.3f);
  const int alive = ps.particleCount();
  // The burst gives 12 and 0.3 s at 20 per second about 6 more, so a count above 12 shows that
  // both sources were running before the stop.
  ASSERT_GT(alive, 12);
  // Called without arguments, Stop ends emission but keeps the live particles, and the system
  // counts as playing until the last one is gone.
  ps.Stop();
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  Frame();
  EXPECT_EQ(ps.particleCount(), alive) << "nothing new, nothing lost";
  Simulate(0.6f);
  EXPECT_TRUE(ps.isPlaying()) << "the first particles are 0.9 s old";
  // The youngest particles were born at about 0.3 s and die at about 1.3 s; this brings the clock
  // to about 1.4 s.
  Simulate(0.5f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsPlayingAfterItsDurationOnceItsParticlesAreGone) {
  ParticleSystem& ps = MakePuff("puff", {.burst = 6, .lifetime = 1.0f, .duration = 0.5f});
  ps.Play();
  // Past the 0.5 s duration, but the particles are 0.6 s old with 1 s to live. The next step takes
  // them to 1.1 s, which ends playing without a call to Stop.
  Simulate(0.6f);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  Simulate(0.5f);
  EXPECT_FALSE(ps.isPlaying());
}

// One row of the Stop table: the arguments for the parent's Stop and the state expected straight
// afterwards.
struct StopCase {
  const char* what;
  bool withChildren;
  ParticleSystemStopBehavior behavior;
  int parentAfter;
  // Stands for the child; the grandchild is expected to hold half of it, because their bursts are
  // 4 and 2.
  int childAfter;
  bool childEmitting;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StopCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

// WithParamInterface adds the parameter to a fixture that is already a test class, so MakePuff and
// the frame helpers stay usable.
class ParticleStopTest : public ParticleSystemTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ParticleStopTest, StopReachesTheChildrenWhenAsked) {
  const StopCase& c = GetParam();
  ParticleSystem& parent = MakePuff("land puff", {.burst = 8, .lifetime = 2.0f, .looping = true});
  ParticleSystem& child = MakePuff("pebbles", {.burst = 4, .lifetime = 2.0f, .looping = true}, &parent.transform());
  ParticleSystem& grandchild = MakePuff("grit", {.burst = 2, .lifetime = 2.0f, .looping = true}, &child.transform());
  // Play without arguments reaches down the whole family, which the two assertions below confirm
  // before Stop is tried.
  parent.Play();
  Frame();
  ASSERT_EQ(child.particleCount(), 4);
  ASSERT_EQ(grandchild.particleCount(), 2);
  parent.Stop(c.withChildren, c.behavior);
  // No frame runs between Stop and these checks, so its effect on counts and emission has to be
  // immediate.
  EXPECT_EQ(parent.particleCount(), c.parentAfter) << c.what;
  EXPECT_EQ(child.particleCount(), c.childAfter) << c.what;
  EXPECT_EQ(grandchild.particleCount(), c.childAfter / 2) << c.what;
  EXPECT_FALSE(parent.isEmitting()) << c.what;
  EXPECT_EQ(child.isEmitting(), c.childEmitting) << c.what;
  EXPECT_EQ(grandchild.isEmitting(), c.childEmitting) << c.what;
}

// Crosses both behaviours with both values of withChildren. Clearing the parent alone leaves 0 and
// 4 particles, and the child goes on emitting.
INSTANTIATE_TEST_SUITE_P(
    Behaviours, ParticleStopTest,
    ::testing::Values(
        StopCase{"stop emitting, family", true, ParticleSystemStopBehavior::StopEmitting, 8, 4, false},
        StopCase{"stop and clear, family", true, ParticleSystemStopBehavior::StopEmittingAndClear, 0, 0, false},
        StopCase{"stop and clear, alone", false, ParticleSystemStopBehavior::StopEmittingAndClear, 0, 4, true},
        StopCase{"stop emitting, alone", false, ParticleSystemStopBehavior::StopEmitting, 8, 4, true}));

TEST_F(ParticleSystemTest, PlayAndClearReachTheChildrenWhenAsked) {
  ParticleSystem& parent = MakePuff("jump puff", {.burst = 3, .lifetime = 2.0f});
  ParticleSystem& child = MakePuff("bits", {.burst = 2, .lifetime = 2.0f}, &parent.transform());
  ParticleSystem& off = MakePuff("switched off", {.burst = 2, .lifetime = 2.0f}, &parent.transform());
  // Switched off before Play, so the call has to pass over it although it is a child like the
  // other.
  off.gameObject().SetActive(false);
  parent.Play(false);
  EXPECT_FALSE(child.isPlaying());
  // The parent is already playing here, yet the call still has to carry on to the children.
  parent.Play();
  EXPECT_TRUE(child.isEmitting());
  EXPECT_FALSE(off.isEmitting()) << "a switched-off child waits for its own switch-on";
  Frame();
  EXPECT_EQ(child.particleCount(), 2);
  // Takes the parent's 3 particles and leaves the child's 2; the later call without an argument
  // reaches the child too.
  parent.Clear(false);
  EXPECT_EQ(parent.particleCount(), 0);
  EXPECT_EQ(child.particleCount(), 2);
  parent.Clear();
  EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopThenPlayRestartsTheBurstKeepingLiveParticles) {
  // The jump dust: "stop its emission, then play it" puffs again even mid-puff.
  ParticleSystem& ps = MakePuff("jump puff", {.burst = 5, .lifetime = 1.0f, .duration = 1.0f});
  ps.Play();
  Frame();
  ps.Play();  // already emitting: no second burst
  Frame();
  EXPECT_EQ(ps.particleCount(), 5);
  // Stop ends the emission, so the next Play starts again from time 0 and fires a second burst.
  // The first 5 are a few frames old with 1 s to live, which makes 10.
  ps.Stop();
  ps.Play();
  Frame();
  EXPECT_EQ(ps.particleCount(), 10);

  // Clearing drops those 10, so the 5 counted below are from the new burst alone.
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  ps.Play();
  Frame();
  EXPECT_EQ(ps.particleCount(), 5);
}

TEST_F(ParticleSystemTest, GetAndSetParticlesRoundTrip) {
  ParticleSystem& ps = MakePuff("coins", {.burst = 4, .lifetime = 3.0f});
  ps.Play();
  Frame();
  // Longer than the number of live particles on purpose: the return value, not the array's size,
  // tells how many entries were filled.
  std::vector<Particle> read(10);
  ASSERT_EQ(ps.GetParticles(read), 4);
  for (int i = 0; i < 4; ++i) {
    read[static_cast<std::size_t>(i)].position = Vector3(static_cast<float>(i), 2.0f, 0.0f);
    read[static_cast<std::size_t>(i)].startColor = Color32{0, 0, 0, 0};
  }
  // The count keeps the six unfilled entries of the array out of the system.
  ps.SetParticles(read, 4);
  std::vector<Particle> again(4);
  ASSERT_EQ(ps.GetParticles(again), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(again[static_cast<std::size_t>(i)].position, Vector3(static_cast<float>(i), 2.0f, 0.0f));
    EXPECT_EQ(again[static_cast<std::size_t>(i)].startColor, (Color32{0, 0, 0, 0}));
    // No frame passes between reading and writing, so the remaining lifetime must come back
    // unchanged.
    EXPECT_FLOAT_EQ(again[static_cast<std::size_t>(i)].remainingLifetime,
                    read[static_cast<std::size_t>(i)].remainingLifetime);
  }
  std::vector<Particle> small(2);
  EXPECT_EQ(ps.GetParticles(small), 2) << "a short array takes the oldest";

  // Writing replaces what was there: one entry leaves one particle, and a count of 0 empties the
  // system.
  ps.SetParticles(read, 1);
  EXPECT_EQ(ps.particleCount(), 1);
  ps.SetParticles(read, 0);
  EXPECT_EQ(ps.particleCount(), 0);
  // A short array and a count of 0 are ordinary use and must not be reported.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ParticleSystemTest, WrittenParticlesMoveOnFromWhereTheyWerePut) {
  ParticleSystem& ps = MakePuff("coins", {.burst = 0, .lifetime = 3.0f});
  Particle p{
      .position = {1.0f, 2.0f, 3.0f}, .velocity = {6.0f, 0.0f, 0.0f}, .startLifetime = 1.0f, .remainingLifetime = 1.0f};
  // The system was not told to play, yet written particles are simulated. After 0.5 s at 6
  // units/s, x goes from 1 to 4.
  ps.SetParticles(std::span<const Particle>(&p, 1));
  Simulate(0.5f);
  Particle now;
  ASSERT_EQ(ps.GetParticles(std::span<Particle>(&now, 1)), 1);
  EXPECT_NEAR(now.position.x, 4.0f, 1e-3);
  EXPECT_NEAR(now.remainingLifetime, 0.5f, 1e-3);
  // Brings the total to 1.05 s, just past the particle's 1 s lifetime.
  Simulate(0.55f);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, BadCountsAreLoggedAndSafe) {
  ParticleSystem& ps = MakePuff("coins", {.burst = 0});
  std::vector<Particle> two(2, Particle{.startLifetime = 1.0f, .remainingLifetime = 1.0f});
  // A count larger than the array is cut to the array's size, here 5 to 2.
  ps.SetParticles(two, 5);
  EXPECT_EQ(ps.particleCount(), 2);
  // A negative count acts as 0, so the two particles written before are removed.
  ps.SetParticles(two, -1);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Emit(-4);
  EXPECT_EQ(ps.particleCount(), 0);
  // MakePuff filled slot 0 alone, so index 3 lies beyond the end and must not grow the list.
  // Reading slot 7 likewise yields an empty burst.
  ps.emission().SetBurst(3, {});
  EXPECT_EQ(ps.emission().burstCount(), 1);
  EXPECT_EQ(ps.emission().GetBurst(7).count, 0);
  ps.main().maxParticles = -5;
  // Emit and the three frames that follow all meet the negative limit, which behaves as 0 and is
  // reported once.
  ps.Emit(3);
  Frames(3);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(CountContaining(log, "negative particle limit"), 1);
  // One line is for the limit; the five bad calls before it account for the other five.
  EXPECT_EQ(log.lines().size(), 6u);
}

TEST_F(ParticleSystemTest, SimulationSpeedScalesAgeAndMotion) {
  struct Case {
    float speed;
    float expectedHeight;  // units after 0.5 s of frames at 4 units/s upward
  };
  // Height is 4 units/s times 0.5 s times the speed, so speed 2 gives 4 units and speed 0 leaves
  // the particle in place.
  for (Case c : {Case{1.0f, 2.0f}, Case{0.5f, 1.0f}, Case{2.0f, 4.0f}, Case{0.0f, 0.0f}}) {
    ParticleSystem& ps = MakePuff("speed lines", {.burst = 0, .lifetime = 10.0f});
    ps.main().simulationSpeed = c.speed;
    Particle p{.velocity = {0.0f, 4.0f, 0.0f}, .startLifetime = 10.0f, .remainingLifetime = 10.0f};
    ps.SetParticles(std::span<const Particle>(&p, 1));
    Simulate(0.5f);
    Particle now;
    ASSERT_EQ(ps.GetParticles(std::span<Particle>(&now, 1)), 1);
    EXPECT_NEAR(now.position.y, c.expectedHeight, 1e-3) << "speed " << c.speed;
    // Dividing the height by 4 gives the simulated time. At speed 2 that is 1 s, which leaves 9 of
    // the 10 s.
    EXPECT_NEAR(now.remainingLifetime, 10.0f - c.expectedHeight / 4.0f, 1e-3) << "speed " << c.speed;
  }
}

TEST_F(ParticleSystemTest, AFrozenSystemEmitsNothing) {
  ParticleSystem& ps = MakePuff("frozen", {.burst = 9});
  ps.main().simulationSpeed = 0.0f;
  ps.Play();
  // The system's own clock stands at 0, so the burst stays due rather than being spent on a step
  // of no length.
  Simulate(1.0f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying());
  ps.main().simulationSpeed = 1.0f;
  // The first frame with moving time fires the whole burst that was held back.
  Frame();
  EXPECT_EQ(ps.particleCount(), 9);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
  ParticleSystem& ps = MakePuff("confetti", {.burst = 0, .lifetime = 10.0f});
  ps.main().gravityModifier = 1.0f;
  Particle p{.startLifetime = 10.0f, .remainingLifetime = 10.0f};
  ps.SetParticles(std::span<const Particle>(&p, 1));
  Simulate(1.0f);
  Particle now;
  ps.GetParticles(std::span<Particle>(&now, 1));
  EXPECT_NEAR(now.velocity.y, -9.81f, 1e-3);
  // The exact fall is 4.905 units. Stepping at 60 frames per second gives about 4.99 or 4.82,
  // depending on whether velocity or position is advanced first, and the bounds admit both.
  EXPECT_LT(now.position.y, -4.0f);
  EXPECT_GT(now.position.y, -5.5f);
}

TEST_F(ParticleSystemTest, ShapesEmitWhereTheySay) {
  struct Case {
    ParticleSystemShapeType type;
    const char* what;
  };
  for (Case c : {Case{ParticleSystemShapeType::Sphere, "sphere"}, Case{ParticleSystemShapeType::Cone, "cone"},
                 Case{ParticleSystemShapeType::Box, "box"}}) {
    ParticleSystem& ps = MakePuff(c.what, {.burst = 200, .lifetime = 5.0f});
    ps.shape().shapeType = c.type;
    ps.shape().radius = 2.0f;
    ps.shape().angle = 30.0f;
    ps.shape().boxSize = Vector3(2.0f, 4.0f, 6.0f);
    ps.main().startSpeed = 1.0f;
    // Zero would stop the burst from firing at all. At this speed a particle moves under 2e-8
    // units in the frame, far below the 1e-3 tolerance.
    ps.main().simulationSpeed = 1e-6f;  // hold them where they were born
    ps.Play();
    Frame();
    std::vector<Particle> born(200);
    ASSERT_EQ(ps.GetParticles(born), 200);
    bool someGoDown = false;
    for (const Particle& p : born) {
      // The stored velocity is the start speed itself, not scaled by the tiny simulation speed.
      EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-3) << c.what;
      someGoDown |= p.velocity.y < 0.0f;
      switch (c.type) {
        case ParticleSystemShapeType::Sphere: EXPECT_LE(glm::length(p.position), 2.0f + 1e-3) << c.what; break;
        case ParticleSystemShapeType::Cone:
          // The cone emits from a flat disc at the height of the emitter, with the radius as its
          // limit.
          EXPECT_NEAR(p.position.y, 0.0f, 1e-3) << c.what;
          EXPECT_LE(glm::length(p.position), 2.0f + 1e-3) << c.what;
          // The angle is measured from the upward axis to the side of the cone, so at 30 degrees
          // the upward part of a unit velocity is at least 0.866.
          EXPECT_GE(p.velocity.y, std::cos(glm::radians(30.0f)) - 1e-3) << c.what;
          break;
        case ParticleSystemShapeType::Box:
          // boxSize holds full edge lengths, so 2, 4 and 6 allow 1, 2 and 3 units either way from
          // the centre.
          EXPECT_LE(std::abs(p.position.x), 1.0f + 1e-3) << c.what;
          EXPECT_LE(std::abs(p.position.y), 2.0f + 1e-3) << c.what;
          EXPECT_LE(std::abs(p.position.z), 3.0f + 1e-3) << c.what;
          EXPECT_EQ(p.velocity, Vector3(0.0f, 1.0f, 0.0f)) << c.what;
          break;
      }
    }
    // Of 200 directions spread over a sphere some are bound to point down, while a 30 degree cone
    // and the box send theirs upward.
    EXPECT_EQ(someGoDown, c.type == ParticleSystemShapeType::Sphere) << c.what;
  }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStartAtTheEmitterAndStayBehindIt) {
  ParticleSystem& ps = MakePuff("trail dust", {.burst = 1, .lifetime = 5.0f});
  // Without a shape the particle is born exactly at the emitter, and with no start speed only the
  // emitter's own move could shift it.
  ps.shape().enabled = false;
  ps.main().startSpeed = 0.0f;
  ps.main().simulationSpace = ParticleSystemSimulationSpace::World;
  ps.transform().setPosition({10.0f, 0.0f, 5.0f});
  ps.Play();
  Frame();
  // In local space the particle would follow to x 20; in world space it has to stay at 10.
  ps.transform().setPosition({20.0f, 0.0f, 5.0f});
  Frame();
  Particle p;
  ASSERT_EQ(ps.GetParticles(std::span<Particle>(&p, 1)), 1);
  EXPECT_EQ(p.position, Vector3(10.0f, 0.0f, 5.0f));
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  std::vector<Particle> first(20);
  std::vector<Particle> second(20);
  ParticleSystem& a = MakePuff("a", {.burst = 20});
  ParticleSystem& b = MakePuff("b", {.burst = 20});
  // The sphere picks random directions, so equal velocities show that both systems drew the same
  // random numbers. No seed is set: the default one must be the same for both.
  a.shape().shapeType = b.shape().shapeType = ParticleSystemShapeType::Sphere;
  a.Play();
  b.Play();
  Frame();
  a.GetParticles(first);
  b.GetParticles(second);
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].velocity, second[i].velocity);
  // Guards the loop above, which would also pass if all particles flew the same way.
  EXPECT_NE(first[0].velocity, first[1].velocity);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsOnEnableAndSwitchingOffClears) {
  ParticleSystem& ps = MakePuff("confetti", {.burst = 7, .lifetime = 5.0f, .playOnAwake = true});
  // True before any frame has run, because the system woke when MakePuff closed its build scope.
  EXPECT_TRUE(ps.isEmitting());
  Frame();
  EXPECT_EQ(ps.particleCount(), 7);
  ps.gameObject().SetActive(false);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  // Switching on again plays from the start, which gives a fresh burst of 7.
  ps.gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(ps.particleCount(), 7);

  ParticleSystem& idle = MakePuff("idle", {.burst = 7});
  Frame();
  EXPECT_FALSE(idle.isPlaying());
  EXPECT_EQ(idle.particleCount(), 0);
}

TEST_F(ParticleSystemTest, InactiveSystemsDoNotSimulate) {
  ParticleSystem& ps = MakePuff("off", {.burst = 0, .lifetime = 1.0f});
  // Disables the component while its game object stays active. Particles can still be written to
  // it.
  ps.setEnabled(false);
  std::vector<Particle> some(3, Particle{.startLifetime = 1.0f, .remainingLifetime = 1.0f});
  ps.SetParticles(some);
  // Twice the particles' lifetime: had they been simulated, none would be left.
  Simulate(2.0f);
  EXPECT_EQ(ps.particleCount(), 3);
  EXPECT_EQ(engine->GetOrAddSystem<ParticleSimulationSystem>().systemCount(), 0u);
}

// A system with nothing to do leaves the frame's simulation; every way of giving it particles
// brings it back, and it leaves again once they have aged out.
TEST_F(ParticleSystemTest, AnIdleSystemComesBackByEveryWayIn) {
  struct WayIn {
    const char* what;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*give)(ParticleSystem& ps);
  };
  const WayIn ways[] = {
      {"Play", [](ParticleSystem& ps) { ps.Play(); }},
      {"Emit", [](ParticleSystem& ps) { ps.Emit(4); }},
      {"SetParticles",
       [](ParticleSystem& ps) {
         ps.SetParticles(std::vector<Particle>(4, Particle{.startLifetime = 0.5f, .remainingLifetime = 0.5f}));
       }},
  };
  const auto& simulation = engine->GetOrAddSystem<ParticleSimulationSystem>();
  for (const WayIn& way : ways) {
    SCOPED_TRACE(way.what);
    // A burst of 4 makes Play yield the same count as the other two ways, so one set of checks
    // serves them all.
    ParticleSystem& ps = MakePuff(way.what, {.burst = 4, .lifetime = 0.5f});
    Frame();
    EXPECT_EQ(simulation.systemCount(), 0u);
    way.give(ps);
    Frame();
    EXPECT_EQ(ps.particleCount(), 4);
    // Systems from earlier rounds remain in the scene but have left the simulation, so the new one
    // is the sole entry.
    EXPECT_EQ(simulation.systemCount(), 1u);
    Simulate(1.0f);
    EXPECT_EQ(ps.particleCount(), 0) << "its particles aged out";
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(simulation.systemCount(), 0u);
  }
}

TEST_F(ParticleSystemTest, BadSettingsAreLoggedOnceAndHeldSafe) {
  ParticleSystem& ps = MakePuff("bad", {.burst = 2, .lifetime = 5.0f, .looping = true});
  // A looping system with no duration would restart without time passing, so the cycle length is
  // held at a small minimum instead.
  ps.main().duration = 0.0f;
  ps.main().simulationSpeed = -1.0f;
  ps.Play();
  Frames(10);
  EXPECT_EQ(ps.particleCount(), 0) << "a negative speed holds it still";
  ps.main().simulationSpeed = 1.0f;
  Simulate(0.2f);  // 0.05 s cycles
  // Four cycles of 0.05 s with 2 particles each give 8; the tolerance covers one burst either way
  // at the edge of the interval.
  EXPECT_NEAR(ps.particleCount(), 8, 2);
  EXPECT_EQ(CountContaining(log, "simulation speed"), 1);
  EXPECT_EQ(CountContaining(log, "duration"), 1);
}

// A headless race draws nothing: effects hold still there, while particles that game code
// waits for (the end window's coins) run on.
TEST_F(ParticleSystemTest, WhileNoFrameIsDrawnOnlySystemsThatAlwaysSimulateRun) {
  // An empty callback stands for a run without drawing, undoing what the fixture's constructor set
  // up.
  engine->SetRenderCallback({});
  ParticleSystem& puff = MakePuff("land puff", {.burst = 5});
  ParticleSystem& coins = MakePuff("coins", {.burst = 5});
  // Exempts the coins from holding still; the puff keeps the default mode for comparison.
  coins.main().cullingMode = ParticleSystemCullingMode::AlwaysSimulate;
  puff.Play();
  coins.Play();
  Frames(3);
  EXPECT_EQ(puff.particleCount(), 0);
  EXPECT_EQ(coins.particleCount(), 5);
  Frames(120);  // past the coins' lifetime
  EXPECT_TRUE(coins.isStopped());
  DrawFrames();
  Frame();
  // Its clock did not move during 123 undrawn frames, so the burst at time 0 was still due.
  EXPECT_EQ(puff.particleCount(), 5) << "the puff takes up where it was once frames are drawn";
}

}  // namespace
}  // namespace ll::test
