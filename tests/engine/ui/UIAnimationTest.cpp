/*
 * Drives the standard animated UI pieces through their triggers and checks state, fade, scale and
 * place. Attach gives an element an Animator with a controller and motions; a test then sets a
 * trigger, runs frames, and reads the state name from the Animator, the alpha from the CanvasGroup
 * and the place from the RectTransform. A trigger takes effect in the next frame run, so
 * SetTrigger comes before the frames that check it. The later tests cover the menu, hint and race
 * panel pieces, and how buttons follow a sliding screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/UIControllers.h"
#include "tests/engine/ui/UIFixture.h"

namespace ll::test {
namespace {

// Showing takes 5 of these frames and Hiding takes 3.
constexpr float kFrame = 0.05f;  // s, a slow frame keeps the expected values easy to follow

class UIAnimationTest : public UIFixture {
 protected:
  // Members are set up in declaration order, so window exists before animator is bound. The comma
  // expression attaches the controller first, so that the Animator is there to be fetched.
  UIAnimationTest()
      : window(Element("Pause Menu", {0.5f, 0.5f}, {0, 0}, {600, 400})),
        animator((UIControllers::Attach(window.gameObject(), UIControllers::Window(), UIControllers::WindowMotions()),
                  *window.gameObject().GetComponent<Animator>())) {
    Frame(kFrame);
  }
  // A window without a CanvasGroup counts as fully opaque, so a fade that never creates its group
  // fails the checks for 0.
  float alpha() const {
    const auto* group = window.gameObject().GetComponent<CanvasGroup>();
    return group ? group->alpha : 1.0f;
  }
  RectTransform& window;
  Animator& animator;
};

TEST_F(UIAnimationTest, WindowFadesAndGrowsInThenFadesAndShrinksOut) {
  EXPECT_EQ(animator.currentStateName(), "Hidden");
  EXPECT_EQ(alpha(), 0.0f);
  struct Step {
    int frame;  // frames after the trigger, counting the frame it was fired in as 1
    const char* state;
    float alpha;
    float scale;
  };
  // Showing lasts 0.25 s, eased out: alpha = 1 - (1 - t / 0.25)^2, scale 0.85 → 1 alongside.
  const Step showing[] = {{1, "Showing", 0.0f, 0.85f},
                          {3, "Showing", 0.64f, 0.85f + 0.15f * 0.64f},
                          {5, "Showing", 0.96f, 0.85f + 0.15f * 0.96f},
                          {8, "Shown", 1.0f, 1.0f}};
  // Hiding lasts 0.15 s, eased in: alpha = 1 - (t / 0.15)^2.
  const float part = 0.1f / 0.15f;
  // The frame that takes the trigger stands at t = 0, so frame n stands at (n - 1) × 0.05 s. Frame
  // 3 is t = 0.1, two thirds through Hiding: alpha is 1 - 0.444 = 0.556 and scale 1 - 0.15 × 0.444
  // = 0.933. Frame 5 is at 0.2 s, past the end.
  const Step hiding[] = {{1, "Hiding", 1.0f, 1.0f},
                         {3, "Hiding", 1.0f - part * part, 1.0f - 0.15f * part * part},
                         {5, "Hidden", 0.0f, 0.85f}};
  // Vectors give the two step tables, of different lengths, one type to loop over. In must come
  // first, since Out starts from the Shown state it leaves.
  for (const auto& [trigger, steps] : {std::pair{"In", std::vector<Step>(std::begin(showing), std::end(showing))},
                                       std::pair{"Out", std::vector<Step>(std::begin(hiding), std::end(hiding))}}) {
    animator.SetTrigger(trigger);
    int frame = 0;
    for (const Step& step : steps) {
      while (frame < step.frame) {
        Frame(kFrame);
        ++frame;
      }
      EXPECT_EQ(animator.currentStateName(), step.state) << trigger << " frame " << step.frame;
      EXPECT_NEAR(alpha(), step.alpha, 1e-4) << trigger << " frame " << step.frame;
      EXPECT_NEAR(window.transform().localScale().x, step.scale, 1e-4) << trigger << " frame " << step.frame;
      EXPECT_NEAR(window.screenRect().width, 600.0f * step.scale, 1e-2) << "layout follows the scale";
      EXPECT_NEAR(window.position().x, 540.0f, 1e-3) << "a window grows about its pivot";
    }
  }
}

// What the interface does to close a window: "Out", then off 0.2 s later.
class WindowCloser final : public Behaviour {
 public:
  Ref<GameObject> window;
  void Close() {
    window->GetComponent<Animator>()->SetTrigger("Out");
    // The call is queued on the closer, which sits on another object and stays active. Hiding
    // lasts 0.15 s, so 0.2 s leaves a margin of 0.05 s, three frames at 60 per second.
    Invoke([this] { window->SetActive(false); }, 0.2f);
  }
};

TEST_F(UIAnimationTest, AWindowSwitchedOff0_2sAfterOutHasFadedCompletelyByThen) {
  auto& closer = scene->CreateGameObject("Primary UI").AddComponent<WindowCloser>();
  closer.window = window.gameObject();
  animator.SetTrigger("In");
  Simulate(0.5f, 1.0f / 60.0f);
  ASSERT_EQ(animator.currentStateName(), "Shown");

  std::vector<float> drawn;  // alpha of every frame drawn while the window is on
  // Samples stop once the window is inactive, so the last entry is the last frame in which it was
  // visible.
  engine->SetRenderCallback([&] {
    if (window.gameObject().activeInHierarchy()) drawn.push_back(alpha());
  });
  closer.Close();
  Simulate(0.3f, 1.0f / 60.0f);
  ASSERT_FALSE(window.gameObject().activeSelf());
  // 0.2 s at 60 frames per second is about 12 samples; the check also ensures that drawn.back()
  // has something to read.
  ASSERT_GE(drawn.size(), 10u);
  EXPECT_EQ(drawn.back(), 0.0f) << "the last frame drawn before the window goes off is clear";
  for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_LE(drawn[i], drawn[i - 1]) << "frame " << i;

  // Opened again, it starts from Hidden, so it never flashes its old state.
  window.gameObject().SetActive(true);
  animator.SetTrigger("In");
  drawn.clear();
  Frame(1.0f / 60.0f);
  EXPECT_EQ(animator.currentStateName(), "Showing");
  // The callback is still installed, so the one frame adds one sample, and it must be the clear
  // start of Showing.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], 0.0f);
}

TEST_F(UIAnimationTest, ATriggerForTheStateAlreadyReachedIsUsedUp) {
  animator.SetTrigger("Out");  // already hidden
  Frame(kFrame);
  EXPECT_EQ(animator.currentStateName(), "Hidden");
  animator.SetTrigger("In");
  Simulate(0.5f, kFrame);
  animator.SetTrigger("In");  // already shown
  Simulate(0.2f, kFrame);
  animator.SetTrigger("Out");
  // Long enough for Hiding (0.15 s) and then a whole Showing (0.25 s), so an In left over from
  // above would have the window Shown by now.
  Simulate(0.5f, kFrame);
  EXPECT_EQ(animator.currentStateName(), "Hidden") << "a stale In must not bring the window back";
  EXPECT_EQ(alpha(), 0.0f);
}

TEST_F(UIAnimationTest, AnOutWhileShowingTurnsTheWindowBack) {
  animator.SetTrigger("In");
  // The third frame is 0.1 s into a Showing of 0.25 s, so Out arrives midway and must not wait for
  // the end.
  Frames(3, kFrame);
  animator.SetTrigger("Out");
  Frame(kFrame);
  EXPECT_EQ(animator.currentStateName(), "Hiding");
  Simulate(0.5f, kFrame);
  EXPECT_EQ(animator.currentStateName(), "Hidden");
}

using UIControllersTest = UIFixture;

TEST_F(UIControllersTest, EveryStandardPieceGoesInAndOutByItsTriggers) {
  const Vector2 away{0, 600};
  struct Case {
    const char* name;
    std::shared_ptr<const AnimatorController> controller;
    std::vector<UIMotion> motions;
    const char* inTrigger;
    const char* outTrigger;
    const char* startState;
    const char* inState;
    const char* outState;
    float outAlpha;
  };
  const Case cases[] = {
      {"window", UIControllers::Window(), UIControllers::WindowMotions(), "In", "Out", "Hidden", "Shown", "Hidden",
       0.0f},
      {"menu on screen", UIControllers::Menu(true), UIControllers::MenuMotions(away), "MoveIn", "MoveOut", "On", "On",
       "Off", 1.0f},
      {"menu off screen", UIControllers::Menu(false), UIControllers::MenuMotions(away), "MoveIn", "MoveOut", "Off",
       "On", "Off", 1.0f},
      {"hint", UIControllers::Hint(false), UIControllers::HintMotions(away), "SlideIn", "SlideOut", "Away", "Present",
       "Away", 0.0f},
      {"race panel", UIControllers::RacePanel(), UIControllers::RacePanelMotions(away), "Start", "End", "Waiting",
       "Running", "Ended", 0.0f},
  };
  for (const Case& c : cases) {
    RectTransform& piece = Element(c.name, {0.5f, 0.5f}, {0, 0}, {300, 200});
    UIControllers::Attach(piece.gameObject(), c.controller, c.motions);
    auto& machine = *piece.gameObject().GetComponent<Animator>();
    auto groupAlpha = [&piece] {
      const auto* group = piece.gameObject().GetComponent<CanvasGroup>();
      return group ? group->alpha : 1.0f;
    };
    Frame(kFrame);
    EXPECT_EQ(machine.currentStateName(), c.startState) << c.name;
    // The menu on screen starts in On, so for it this trigger has nothing to do and must leave it
    // in place.
    machine.SetTrigger(c.inTrigger);
    Simulate(0.5f, kFrame);
    EXPECT_EQ(machine.currentStateName(), c.inState) << c.name;
    EXPECT_NEAR(piece.position().y, 960.0f, 1e-3) << c.name << " in place";
    EXPECT_EQ(groupAlpha(), 1.0f) << c.name;
    machine.SetTrigger(c.outTrigger);
    // Two frames put a sliding piece one step of 0.05 s into its way out, strictly between 960 and
    // 960 + 600 = 1560.
    Frames(2, kFrame);
    const float midway = piece.position().y;
    Simulate(0.5f, kFrame);
    EXPECT_EQ(machine.currentStateName(), c.outState) << c.name;
    EXPECT_EQ(groupAlpha(), c.outAlpha) << c.name;
    // Pieces whose first motion does not start from away skip the slide checks; state and alpha
    // are still compared above.
    if (c.motions[0].offsetFrom == away) {
      EXPECT_GT(midway, 960.0f) << c.name << " on its way";
      EXPECT_LT(midway, 1560.0f) << c.name << " on its way";
      EXPECT_NEAR(piece.position().y, 1560.0f, 1e-3) << c.name << " slid away";
      EXPECT_EQ(piece.anchoredPosition(), Vector2(0, 0)) << c.name << " keeps the designer's position";
    }
    piece.gameObject().SetActive(false);
  }
}

TEST_F(UIControllersTest, MenuScreensSlideAcrossAndTheirButtonsMoveWithThem) {
  RectTransform& mainWindow = Element("Main Window", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  RectTransform& characters = Element("Character Selection", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  UIControllers::Attach(mainWindow.gameObject(), UIControllers::Menu(true), UIControllers::MenuMotions({-1080, 0}));
  UIControllers::Attach(characters.gameObject(), UIControllers::Menu(false), UIControllers::MenuMotions({1080, 0}));
  int playClicks = 0;
  int backClicks = 0;
  // Both buttons have the same place within their screens, so a press at (540, 300) shows which
  // screen is really there.
  ButtonAt("Play", {540, 300}, {300, 120}, playClicks, &mainWindow.transform());
  ButtonAt("Back", {540, 300}, {300, 120}, backClicks, &characters.transform());
  Frame(kFrame);
  EXPECT_NEAR(characters.position().x, 540.0f + 1080.0f, 1e-3);

  mainWindow.gameObject().GetComponent<Animator>()->SetTrigger("MoveOut");
  characters.gameObject().GetComponent<Animator>()->SetTrigger("MoveIn");
  Simulate(0.5f, kFrame);
  EXPECT_NEAR(mainWindow.position().x, 540.0f - 1080.0f, 1e-3);
  EXPECT_NEAR(characters.position().x, 540.0f, 1e-3);
  EXPECT_TRUE(mainWindow.gameObject().activeSelf()) << "a menu that moved out stays active";

  // Play has moved with its screen to x = 540 - 1080 = -540, so the press must meet Back alone.
  Down(1, {540, 300});
  Up(1, {540, 300});
  EXPECT_EQ(backClicks, 1);
  EXPECT_EQ(playClicks, 0);
}

// Whatever reads a screen's place while the scene is still starting (the menu's figures stand on
// the cards of a screen that waits off to the side) finds it where its first frame will show it.
TEST_F(UIControllersTest, AScreenThatStartsOffScreenIsThereBeforeItsFirstFrame) {
  RectTransform& onScreen = Element("Main Window", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  RectTransform& offScreen = Element("Character Selection", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  UIControllers::Attach(onScreen.gameObject(), UIControllers::Menu(true), UIControllers::MenuMotions({-1080, 0}));
  UIControllers::Attach(offScreen.gameObject(), UIControllers::Menu(false), UIControllers::MenuMotions({1080, 0}));
  // No frame has run yet, so the offset must already count in the layout right after Attach.
  EXPECT_NEAR(offScreen.screenRect().center().x, 540.0f + 1080.0f, 1e-3);
  EXPECT_NEAR(onScreen.screenRect().center().x, 540.0f, 1e-3);
  Frame(kFrame);
  EXPECT_NEAR(offScreen.screenRect().center().x, 540.0f + 1080.0f, 1e-3) << "the first frame keeps it there";
}

}  // namespace
}  // namespace ll::test
