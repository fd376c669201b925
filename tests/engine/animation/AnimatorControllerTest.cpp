/*
 * Builds small controllers through AnimatorController::Builder and checks both what ends up in
 * them and what is logged when the content is wrong. Mistakes do not stop Build: a faulty
 * transition is left out, a repeated name is ignored, and a bad length, blend time or default
 * state is replaced by a usable value. The tests of mistakes create their LogCapture before the
 * builder and read it after Build, with the console switched off in between so that expected
 * complaints stay out of the test output.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"

namespace ll::test {
namespace {

// Log lines that contain `part`; the exact wording of diagnostics is free to improve.
int CountContaining(const LogCapture& log, std::string_view part) {
  int n = 0;
  for (const LogLine& line : log.lines()) n += line.text.find(part) != std::string::npos ? 1 : 0;
  return n;
}

using Mode = AnimatorConditionMode;

// A builder with two states and one parameter of each kind, ready for one more transition.
AnimatorController::Builder TwoStates() {
  // Parameters keep the order they are added in, so Flag, Count, Amount and Go sit at indexes 0 to
  // 3. No default state is chosen here; a test that needs a particular one sets it.
  AnimatorController::Builder b("Test");
  b.AddBool("Flag").AddInt("Count").AddFloat("Amount").AddTrigger("Go");
  b.AddState("A").AddState("B");
  return b;
}

TEST(AnimatorControllerTest, BuildsParametersStatesAndTransitions) {
  AnimatorController::Builder b = TwoStates();
  b.AddTransition("A", "B").When("Flag", Mode::If).When("Count", Mode::Greater, 2).Blend(0.25f);
  b.AddAnyStateTransition("A").When("Go", Mode::If).CanTransitionToSelf();
  b.SetDefaultState("B");
  auto c = b.Build();
  ASSERT_EQ(c->parameters().size(), 4u);
  EXPECT_EQ(c->parameters()[2].type, AnimatorControllerParameterType::Float);
  EXPECT_EQ(c->defaultState(), c->FindState("B"));
  ASSERT_EQ(c->transitions().size(), 2u);
  const AnimatorStateTransition& t = c->transitions()[0];
  EXPECT_EQ(t.source, c->FindState("A"));
  EXPECT_EQ(t.destination, c->FindState("B"));
  EXPECT_EQ(t.conditions.size(), 2u);
  EXPECT_FLOAT_EQ(t.duration, 0.25f);
  // An any-state transition has no source index of its own and carries this marker instead, so
  // code that looks up the source state has to test for it first.
  EXPECT_EQ(c->transitions()[1].source, AnimatorStateTransition::kAnyState);
  EXPECT_TRUE(c->transitions()[1].canTransitionToSelf);
  // No motion was given for A, so the state's name is used as its motion.
  EXPECT_EQ(c->states()[0].motion, "A");
}

struct BadTransition {
  const char* what;
  std::function<void(AnimatorController::Builder&)> add;
  const char* logged;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label of a failing
// case instead of the raw bytes of the struct.
void PrintTo(const BadTransition& c, std::ostream* os) { *os << c.what; }

class AnimatorControllerBadTransitionTest : public ::testing::TestWithParam<BadTransition> {};

TEST_P(AnimatorControllerBadTransitionTest, IsLoggedAndLeftOut) {
  LogCapture log;
  Log::SetConsoleEnabled(false);
  AnimatorController::Builder b = TwoStates();
  GetParam().add(b);
  b.AddTransition("A", "B").When("Flag", Mode::If);  // a good one survives next to it
  auto c = b.Build();
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(c->transitions().size(), 1u);
  // One mistake gives exactly one line: the faulty transition is not reported twice and the good
  // one adds nothing.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE((CountContaining(log, GetParam().logged) > 0)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, AnimatorControllerBadTransitionTest,
    ::testing::Values(
        BadTransition{"unknown source", [](auto& b) { b.AddTransition("Z", "B").When("Flag", Mode::If); },
                      "starts from an unknown state"},
        BadTransition{"unknown destination", [](auto& b) { b.AddAnyStateTransition("Z").When("Go", Mode::If); },
                      "leads to an unknown state"},
        BadTransition{"unknown parameter", [](auto& b) { b.AddTransition("A", "B").When("Nope", Mode::If); },
                      "unknown parameter \"Nope\""},
        BadTransition{"bool read as a number",
                      [](auto& b) { b.AddTransition("A", "B").When("Flag", Mode::Greater, 1); },
                      "in a way its kind does not allow"},
        BadTransition{"float read for equality",
                      [](auto& b) { b.AddTransition("A", "B").When("Amount", Mode::Equals, 1); },
                      "in a way its kind does not allow"},
        BadTransition{"int read as a bool", [](auto& b) { b.AddTransition("A", "B").When("Count", Mode::If); },
                      "in a way its kind does not allow"},
        BadTransition{"nothing to wait for", [](auto& b) { b.AddTransition("B", "A"); },
                      "neither a condition nor an exit time"}));

TEST(AnimatorControllerTest, ContentSlipsFallBackSafely) {
  LogCapture log;
  Log::SetConsoleEnabled(false);
  AnimatorController::Builder b("Slips");
  // Five slips follow, each worth one log line: the second Flag, the zero length, the second A,
  // the negative blend time and the unknown default state.
  b.AddBool("Flag").AddBool("Flag", true);
  b.AddState("A", {.length = 0.0f}).AddState("A").AddState("B");
  b.AddTransition("A", "B").When("Flag", Mode::If).Blend(-1.0f);
  b.SetDefaultState("Missing");
  auto c = b.Build();
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(c->parameters().size(), 1u);
  EXPECT_FALSE(c->parameters()[0].defaultBool) << "the first definition wins";
  EXPECT_EQ(c->states().size(), 2u);
  EXPECT_FLOAT_EQ(c->states()[0].length, 1.0f);
  // "Missing" names no state, so the default falls back to the first one added, A at index 0.
  EXPECT_EQ(c->defaultState(), 0);
  ASSERT_EQ(c->transitions().size(), 1u);
  EXPECT_FLOAT_EQ(c->transitions()[0].duration, 0.0f);
  EXPECT_EQ(log.lines().size(), 5u);
}

TEST(AnimatorControllerTest, AControllerWithoutStatesHasNoDefault) {
  LogCapture log;
  Log::SetConsoleEnabled(false);
  auto c = AnimatorController::Builder("Empty").Build();
  Log::SetConsoleEnabled(true);
  // With no state to point at, the default is -1, which must not be used as an index into
  // states().
  EXPECT_EQ(c->defaultState(), -1);
  EXPECT_TRUE((CountContaining(log, "has no states") > 0));
}

}  // namespace
}  // namespace ll::test
