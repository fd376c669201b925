/*
 * Starts coroutines on behaviours, steps frames by hand and checks how far each routine got. The
 * routines push a marker before and after their waits, so a list of markers shows both where a
 * routine stands and the order in which several resumed. Game time moves only with the frames a
 * test runs, so the frame lengths decide when a wait ends. The engine's routine list is asked for
 * its active count where a test must show that nothing is left waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

class Mover : public Behaviour {
 public:
  std::vector<int> steps;
  // Read through this by the condition in WaitFlag, so the routine depends on the Mover that made
  // it, whichever behaviour it was started on.
  bool flag = false;

  // Calling this only makes the Routine. The body, with its first push, begins when StartCoroutine
  // is given it.
  Routine WaitSeconds(float seconds) {
    steps.push_back(1);
    co_await WaitForSeconds{seconds};
    steps.push_back(2);
  }
  Routine WaitFlag() {
    steps.push_back(1);
    co_await WaitUntil{[this] { return flag; }};
    steps.push_back(2);
  }
  Routine TwoFrames() {
    steps.push_back(1);
    co_await NextFrame{};
    steps.push_back(2);
    co_await NextFrame{};
    steps.push_back(3);
  }
};

class RoutineTest : public SceneFixture {
 protected:
  Mover& MakeMover(const char* name = "mover") { return scene->CreateGameObject(name).AddComponent<Mover>(); }
};

TEST_F(RoutineTest, StartingRunsToTheFirstWait) {
  Mover& m = MakeMover();
  m.StartCoroutine(m.WaitSeconds(0.5f));
  EXPECT_EQ(m.steps, std::vector<int>{1});
}

TEST_F(RoutineTest, WaitForSecondsCountsGameTime) {
  Mover& m = MakeMover();
  // Moves the clock off zero before the start, so the wait must count from the start. It is due at
  // 0.1 + 0.25 = 0.35 s; counted from zero it would end at 0.25 s and resume one frame too early.
  Frame(0.1f);
  m.StartCoroutine(m.WaitSeconds(0.25f));
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_EQ(m.steps.size(), 1u);
  Frame(0.1f);  // 0.3 s after the start
  EXPECT_EQ(m.steps, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, WaitForSecondsFollowsTheTimeScale) {
  Mover& m = MakeMover();
  m.StartCoroutine(m.WaitSeconds(0.2f));
  // Set after the wait has begun, and it still slows it. Each 0.1 s frame now adds 0.05 s, so the
  // 0.2 s wait is open after three frames and over after five, at 0.25 s.
  Time::setTimeScale(0.5f);
  Frames(3, 0.1f);  // 0.15 s of game time
  EXPECT_EQ(m.steps.size(), 1u);
  Frames(2, 0.1f);
  EXPECT_EQ(m.steps.size(), 2u);
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame) {
  Mover& m = MakeMover();
  Frame();
  m.StartCoroutine(m.WaitSeconds(0.0f));
  // Runs the resume pass by hand without a new frame. The wait is already due, so only the rule
  // that a routine never resumes in the frame where it began to wait holds it back.
  engine->routines().ResumeDue();  // same frame
  EXPECT_EQ(m.steps.size(), 1u);
  Frame();
  EXPECT_EQ(m.steps.size(), 2u);
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrame) {
  Mover& m = MakeMover();
  m.StartCoroutine(m.WaitFlag());
  Frames(3);
  EXPECT_EQ(m.steps.size(), 1u);
  m.flag = true;
  Frame();
  EXPECT_EQ(m.steps, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  Mover& m = MakeMover();
  m.StartCoroutine(m.TwoFrames());
  Frame();
  // The second NextFrame is reached during this frame's pass and must not be satisfied by the same
  // frame.
  EXPECT_EQ(m.steps, (std::vector<int>{1, 2}));
  Frame();
  EXPECT_EQ(m.steps, (std::vector<int>{1, 2, 3}));
}

// The host is the object whose behaviour started the routine. The owner is the one whose member
// function it is, and whose fields it uses. Ending either must end the routine.
struct EndingCase {
  const char* what;
  void (*act)(GameObject& host, GameObject& owner);
};

// A routine made by `owner` and hosted by `host` ends on every one of these, without touching
// either object again.
const EndingCase kEndings[] = {
    {"host object disabled", [](GameObject& host, GameObject&) { host.SetActive(false); }},
    {"host parent disabled",
     [](GameObject& host, GameObject&) { host.transform().parent()->gameObject().SetActive(false); }},
    {"host destroyed", [](GameObject& host, GameObject&) { Object::Destroy(host); }},
    {"owner destroyed", [](GameObject&, GameObject& owner) { Object::Destroy(owner); }},
    {"host component destroyed", [](GameObject& host, GameObject&) { Object::Destroy(*host.GetComponent<Mover>()); }},
};

TEST_F(RoutineTest, RoutineEndsWithItsHostOrOwner) {
  for (const EndingCase& ending : kEndings) {
    for (bool timed : {false, true}) {  // a condition wait, looked at every frame; a wait for seconds, queued
      struct {
        const EndingCase& ending;
        bool timed;
      } c{ending, timed};
      SCOPED_TRACE(std::string(ending.what) + (timed ? ", waiting for seconds" : ", waiting for a condition"));
      // Each case begins with an empty scene, and the fixture's scene pointer is taken again after
      // the reset before anything is created through it.
      engine->sceneManager().ResetToEmptyScene("test");
      scene = &engine->sceneManager().activeScene();
      GameObject& parent = scene->CreateGameObject("parent");
      GameObject& host = scene->CreateGameObject("host", &parent.transform());
      Mover& hostMover = host.AddComponent<Mover>();
      GameObject& owner = scene->CreateGameObject("owner");
      Mover& ownerMover = owner.AddComponent<Mover>();
      // Started on one Mover but made by the other, so the two can be ended separately. The 0.05 s
      // wait would come due within the four frames of this case, at about 0.067 s, if the routine
      // were still alive.
      hostMover.StartCoroutine(c.timed ? ownerMover.WaitSeconds(0.05f) : ownerMover.WaitFlag());
      // Some endings destroy these objects, so the code after the act goes through Ref, which
      // turns false once its object is gone, and not through the plain references.
      Ref<GameObject> hostRef = host, parentRef = parent;
      Ref<Mover> ownerRef = ownerMover;
      Frame();
      // Destroy takes effect only at the end of a frame, so the frame after this line is needed
      // before the survivors are looked at.
      c.ending.act(host, owner);
      Frame();
      // Bring everything that survived back to life: the routine must stay ended anyway.
      if (ownerRef) ownerRef->flag = true;
      if (parentRef) parentRef->SetActive(true);
      if (hostRef) hostRef->SetActive(true);
      Frames(2);
      EXPECT_EQ(engine->routines().activeCount(), 0u);
      if (ownerRef) {
        // The single 1 was pushed at the start. A 2 would mean the routine had resumed after its
        // ending.
        EXPECT_EQ(ownerRef->steps, std::vector<int>{1});
      }
    }
  }
}

TEST_F(RoutineTest, DisablingTheBehaviourAloneKeepsItsRoutines) {
  Mover& m = MakeMover();
  m.StartCoroutine(m.TwoFrames());
  // Only the component's own flag changes and the object stays active. Deactivating the object
  // would have ended the routine.
  m.setEnabled(false);
  Frames(2);
  EXPECT_EQ(m.steps, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, StopAllCoroutinesEndsOnlyThatHostsRoutines) {
  Mover& a = MakeMover("a");
  Mover& b = MakeMover("b");
  a.StartCoroutine(a.TwoFrames());
  b.StartCoroutine(b.TwoFrames());
  a.StopAllCoroutines();
  Frames(2);
  EXPECT_EQ(a.steps, std::vector<int>{1});
  EXPECT_EQ(b.steps, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndDoesNothing) {
  Mover& m = MakeMover();
  m.gameObject().SetActive(false);
  m.StartCoroutine(m.TwoFrames());
  EXPECT_TRUE(m.steps.empty());
  EXPECT_EQ(engine->routines().activeCount(), 0u);
  // The capture spans the whole test, so the refused start must be the only thing that logs.
  EXPECT_EQ(log.lines().size(), 1u);
}

class Chain : public Behaviour {
 public:
  std::vector<const char*> order;
  Routine Inner() {
    order.push_back("inner start");
    co_await NextFrame{};
    order.push_back("inner resumed");
  }
  Routine Outer() {
    order.push_back("outer start");
    // Runs Inner up to its first wait before returning. Inner therefore begins to wait before
    // Outer does, which puts it ahead in the next frame.
    StartCoroutine(Inner());
    order.push_back("outer after start");
    co_await NextFrame{};
    order.push_back("outer resumed");
  }
};

// Routines resume in the order in which they first waited: the inner one waited first.
TEST_F(RoutineTest, ARoutineStartedByARoutineRunsAtOnceAndResumesInTheOrderItWaited) {
  Chain& c = scene->CreateGameObject("chain").AddComponent<Chain>();
  c.StartCoroutine(c.Outer());
  Frame();
  EXPECT_EQ(c.order, (std::vector<const char*>{"outer start", "inner start", "outer after start", "inner resumed",
                                               "outer resumed"}));
}

TEST_F(RoutineTest, RoutinesStartedDuringAPassWaitForTheNextFrame) {
  Chain& c = scene->CreateGameObject("chain").AddComponent<Chain>();
  struct Starter : Behaviour {
    Ref<Chain> chain;
    Routine Kick() {
      // Puts the start of Inner inside a later frame's resume pass; without this wait it would run
      // at once within the test's own StartCoroutine call.
      co_await NextFrame{};
      chain->StartCoroutine(chain->Inner());
    }
  };
  Starter& s = scene->CreateGameObject("starter").AddComponent<Starter>();
  s.chain = c;
  s.StartCoroutine(s.Kick());
  Frame();
  // Inner began to wait while the pass was still running. If that pass picked it up as well,
  // "inner resumed" would already be here.
  EXPECT_EQ(c.order, std::vector<const char*>{"inner start"});
  Frame();
  EXPECT_EQ(c.order, (std::vector<const char*>{"inner start", "inner resumed"}));
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsIt) {
  struct Thrower : Behaviour {
    Routine Boom() {
      // Waits first, so the exception is thrown while the engine resumes the routine in Frame and
      // must be caught there, not passed on to the test.
      co_await NextFrame{};
      throw std::runtime_error("boom");
    }
  };
  Thrower& t = scene->CreateGameObject("t").AddComponent<Thrower>();
  t.StartCoroutine(t.Boom());
  Frame();
  EXPECT_EQ(engine->routines().activeCount(), 0u);
  EXPECT_TRUE(log.Contains("A timed routine stopped on an exception: boom", LogLevel::Error));
}

// Routines due in the same frame resume in the order in which they first waited, whatever they
// wait for and whenever their waits end.
TEST_F(RoutineTest, RoutinesDueTogetherResumeInTheOrderTheyWaited) {
  struct Noter : Behaviour {
    std::vector<std::string>* notes = nullptr;
    bool go = false;
    // A negative wait waits for `go`.
    Routine Note(std::string name, float seconds) {
      if (seconds < 0.0f) {
        co_await WaitUntil{[this] { return go; }};
      } else {
        co_await WaitForSeconds{seconds};
      }
      // The name is a parameter taken by value, so the coroutine keeps its own copy across the
      // wait. A reference to the caller's temporary would be dangling by now.
      notes->push_back(name);
    }
  };
  struct Wait {
    const char* name;
    float seconds;
  };
  struct Case {
    const char* what;
    std::vector<Wait> waits;  // started in this order, in one frame
    std::vector<std::string> expected;
  };
  // The waits in seconds all lie between 0.1 and 0.2, so none ends in the first 0.1 s frame and
  // all end in the second. With 0.18 s before 0.12 s, the order of starting wins over the earlier
  // due time.
  const Case cases[] = {
      {"equal due times", {{"a", 0.15f}, {"b", 0.15f}, {"c", 0.15f}}, {"a", "b", "c"}},
      {"a later wait started first", {{"a", 0.18f}, {"b", 0.12f}}, {"a", "b"}},
      {"a condition between waits for seconds", {{"a", 0.18f}, {"b", -1.0f}, {"c", 0.12f}}, {"a", "b", "c"}},
      {"a condition first", {{"a", -1.0f}, {"b", 0.18f}, {"c", 0.12f}}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> notes;
    Noter& noter = scene->CreateGameObject(c.what).AddComponent<Noter>();
    // Noter's object stays in the scene after its case, while notes lasts for one case only, so no
    // routine may still be waiting when the case ends.
    noter.notes = &notes;
    for (const Wait& wait : c.waits) noter.StartCoroutine(noter.Note(wait.name, wait.seconds));
    Frame(0.1f);
    EXPECT_TRUE(notes.empty());
    // Set between the frames, so the condition first holds in the same frame in which the timed
    // waits end.
    noter.go = true;
    Frame(0.1f);  // every wait ends in this frame
    EXPECT_EQ(notes, c.expected);
    EXPECT_EQ(engine->routines().activeCount(), 0u);
  }
}

// A routine that waits for seconds again after each wait keeps its place ahead of one started
// after it, though the later one's wait ends a little earlier.
TEST_F(RoutineTest, RepeatedWaitsForSecondsKeepTheirOrder) {
  struct Ticker : Behaviour {
    std::vector<std::string>* notes = nullptr;
    Routine Tick(std::string name, float period, int count) {
      for (int i = 0; i < count; ++i) {
        // Each new wait counts from the frame that resumed the routine, not from the earlier due
        // time: fast is due at 0.09 s, resumes at 0.1 s and is next due at 0.19 s.
        co_await WaitForSeconds{period};
        notes->push_back(name + std::to_string(i));
      }
    }
  };
  std::vector<std::string> notes;
  Ticker& ticker = scene->CreateGameObject("ticker").AddComponent<Ticker>();
  ticker.notes = &notes;
  ticker.StartCoroutine(ticker.Tick("fast", 0.09f, 4));   // due at 0.09, 0.19, 0.29, 0.39
  ticker.StartCoroutine(ticker.Tick("slow", 0.185f, 2));  // due at 0.185, 0.385
  Frames(4, 0.1f);
  // At 0.2 s fast1, due at 0.19, still comes before slow0, due at 0.185; at 0.4 s fast3 comes
  // before slow1 in the same way.
  EXPECT_EQ(notes, (std::vector<std::string>{"fast0", "fast1", "slow0", "fast2", "fast3", "slow1"}));
}

TEST_F(RoutineTest, UnstartedRoutineNeverRuns) {
  Mover& m = MakeMover();
  { Routine unused = m.TwoFrames(); }
  // The Routine was destroyed at the end of its block without being started, so not even the push
  // before its first wait has run.
  Frames(2);
  EXPECT_TRUE(m.steps.empty());
}

// A timed call comes due where a routine started at the same moment would resume: among the
// routines due in that frame, in the order they were started.
TEST_F(RoutineTest, ATimedCallRunsInTheOrderARoutineStartedThenWould) {
  struct Noter : Behaviour {
    std::vector<std::string>* notes = nullptr;
    Routine Note(std::string name, float seconds) {
      co_await WaitForSeconds{seconds};
      notes->push_back(name);
    }
  };
  std::vector<std::string> notes;
  Noter& noter = scene->CreateGameObject("noter").AddComponent<Noter>();
  noter.notes = &notes;
  noter.StartCoroutine(noter.Note("a", 0.18f));
  // The callback is handed its host as a Behaviour; the cast holds because the timer is started on
  // a Noter. Due at 0.12 s, it still runs after "a", due at 0.18 s, which was started before it.
  noter.StartTimer(0.12f, [](Behaviour& host) { static_cast<Noter&>(host).notes->push_back("timer"); });
  noter.StartCoroutine(noter.Note("c", 0.15f));
  Frame(0.1f);
  EXPECT_TRUE(notes.empty());
  Frame(0.1f);
  EXPECT_EQ(notes, (std::vector<std::string>{"a", "timer", "c"}));
  EXPECT_EQ(engine->routines().activeCount(), 0u);
}

// Outside the test so that the callbacks can count without capturing anything. It keeps its value
// between runs in one process, hence the reset at the start of the test.
int timedCalls = 0;

TEST_F(RoutineTest, ATimedCallEndsWithItsHostsObjectAndNeverRunsInItsOwnFrame) {
  struct Filer : Behaviour {
    bool file = false;
    void Update() override {
      if (file) StartTimer(0.0f, [](Behaviour&) { ++timedCalls; });
      // Files one call only. Otherwise every later Update would file another, and the count would
      // go past 1 in the frames at the end.
      file = false;
    }
  };
  timedCalls = 0;
  Filer& filer = scene->CreateGameObject("filer").AddComponent<Filer>();
  filer.file = true;
  Frame(0.1f);
  EXPECT_EQ(timedCalls, 0) << "filed in this frame's Update, due at once, yet waits a frame";
  Frame(0.1f);
  EXPECT_EQ(timedCalls, 1);

  Mover& gone = MakeMover("gone");
  gone.StartTimer(0.05f, [](Behaviour&) { ++timedCalls; });
  // Switching off and on with no frame in between is enough to end the call: it is dropped at
  // once, and activating the object does not bring it back. The 0.3 s that follow are well past
  // its 0.05 s.
  gone.gameObject().SetActive(false);
  gone.gameObject().SetActive(true);
  Frames(3, 0.1f);
  EXPECT_EQ(timedCalls, 1);
  EXPECT_EQ(engine->routines().activeCount(), 0u);
}

}  // namespace
}  // namespace ll::test
