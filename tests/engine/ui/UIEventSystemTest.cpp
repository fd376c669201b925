/*
 * Checks which element a pointer reaches and what happens then: hits, button clicks and the
 * floating joystick. Raycast tests ask the event system directly, while press tests feed a pointer
 * id through Down, Move and Up, or through input followed by a frame. A press belongs to what it
 * landed on, so pointers are told apart by id until they lift. The joystick tests share a fixture
 * with a zone in the lower part of the screen, and one of them rearranges siblings, as a later
 * sibling lies on top.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

namespace ll::test {
namespace {

using UIEventSystemTest = UIFixture;

// Three panels overlap at (520, 520) on a canvas of their own: Back under Middle under Front
// (later siblings on top).
struct Overlap {
  GameObject& canvas;
  Image& back;
  Image& middle;
  Image& front;
};

TEST_F(UIEventSystemTest, TheTopmostElementThatCatchesPointersTakesTheHit) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below can capture nothing and work on the Overlap
    // they are given.
    void (*change)(Overlap&);
    Vector2 point;
    const char* hit;
  };
  // Around their centres Back spans 300..700 both ways, Middle 400..600 and Front 470..570, so
  // (350, 350) lies in Back alone. A fade to 0 by a CanvasGroup lets pointers through, while a
  // colour alpha of 0 still catches them.
  const Case cases[] = {
      {"front on top", [](Overlap&) {}, {520, 520}, "Front"},
      {"only the back reaches", [](Overlap&) {}, {350, 350}, "Back"},
      {"outside everything", [](Overlap&) {}, {900, 900}, "nothing"},
      {"front inactive", [](Overlap& o) { o.front.gameObject().SetActive(false); }, {520, 520}, "Middle"},
      {"front's image disabled", [](Overlap& o) { o.front.setEnabled(false); }, {520, 520}, "Middle"},
      {"front lets pointers through", [](Overlap& o) { o.front.raycastTarget = false; }, {520, 520}, "Middle"},
      {"front faded out",
       [](Overlap& o) { o.front.gameObject().AddComponent<CanvasGroup>().alpha = 0.0f; },
       {520, 520},
       "Middle"},
      {"front only tinted clear still catches", [](Overlap& o) { o.front.color.a = 0.0f; }, {520, 520}, "Front"},
      {"front does not block",
       [](Overlap& o) { o.front.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; },
       {520, 520},
       "Middle"},
      {"back moved last, so on top",
       [](Overlap& o) {
         // Detaching and attaching again puts Back at the end of the sibling list, which is the
         // top.
         o.back.transform().SetParent(nullptr);
         o.back.transform().SetParent(&o.canvas.transform());
       },
       {520, 520},
       "Back"},
      {"middle branch does not block, its child does",
       [](Overlap& o) {
         // Front has no group of its own here; it lets pointers through because its new parent's
         // group covers the whole branch.
         o.front.transform().SetParent(&o.middle.transform());
         o.middle.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
       },
       {520, 520},
       "Back"},
      {"whole canvas faded",
       [](Overlap& o) { o.canvas.AddComponent<CanvasGroup>().alpha = 0.0f; },
       {520, 520},
       "nothing"},
      {"canvas inactive", [](Overlap& o) { o.canvas.SetActive(false); }, {520, 520}, "nothing"},
  };
  // The fixture's own canvas is switched off so that the layer made for the case is the one being
  // hit.
  canvasObject.SetActive(false);
  for (const Case& c : cases) {
    GameObject& layer = scene->CreateGameObject(std::string("Layer ") + c.name);
    layer.AddComponent<Canvas>();
    layer.AddComponent<RectTransform>();
    // Braced initialisers are evaluated left to right, so the panels are created, and stacked,
    // from Back to Front.
    Overlap overlap{layer, Panel("Back", {500, 500}, {400, 400}, &layer.transform()),
                    Panel("Middle", {500, 500}, {200, 200}, &layer.transform()),
                    Panel("Front", {520, 520}, {100, 100}, &layer.transform())};
    c.change(overlap);
    const UIHit hit = events().Raycast(c.point);
    EXPECT_EQ(hit.element ? hit.element->gameObject().name() : "nothing", c.hit) << c.name;
    // A layer left on could still catch pointers in the next case, whose point is often the same.
    layer.SetActive(false);
  }
}

TEST_F(UIEventSystemTest, HigherSortOrderCanvasIsOnTopWhateverItsCreationOrder) {
  Panel("Low Panel", {500, 500}, {100, 100});
  GameObject& overlay = scene->CreateGameObject("Overlay");
  auto& overlayCanvas = overlay.AddComponent<Canvas>();
  overlay.AddComponent<RectTransform>();
  Panel("Overlay Panel", {500, 500}, {100, 100}, &overlay.transform());
  EXPECT_EQ(events().Raycast({500, 500}).element->gameObject().name(), "Overlay Panel");
  // No frame runs between the change and the raycast, so a new sort order must count at once.
  canvas.sortOrder = 5;
  EXPECT_EQ(events().Raycast({500, 500}).element->gameObject().name(), "Low Panel");
  overlayCanvas.sortOrder = 6;
  EXPECT_EQ(events().Raycast({500, 500}).element->gameObject().name(), "Overlay Panel");
}

TEST_F(UIEventSystemTest, ButtonPressesWhenTheFingerLiftsOverIt) {
  struct Case {
    const char* name;
    Vector2 down, move, up;
    bool interactable;
    int clicks;
  };
  const Vector2 on{200, 300};
  const Vector2 alsoOn{230, 310};
  const Vector2 off{700, 900};
  const Case cases[] = {
      {"tap", on, on, on, true, 1},
      {"wobble inside", on, alsoOn, alsoOn, true, 1},
      {"slide off and lift", on, off, off, true, 0},
      {"land beside, lift on it", off, on, on, true, 0},
      {"not interactable", on, on, on, false, 0},
  };
  for (const Case& c : cases) {
    int clicks = 0;
    Button& start = ButtonAt("Start", {200, 300}, {120, 80}, clicks);
    start.interactable = c.interactable;
    Down(1, c.down);
    Move(1, c.move);
    // Held means the press began on the button and the finger is still over it; sliding off clears
    // it before the lift. The button spans 140..260 × 260..340, so alsoOn (230, 310) is inside.
    EXPECT_EQ(start.isPointerDown(), c.interactable && c.down == on && c.move != off) << c.name;
    Up(1, c.up);
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_FALSE(start.isPointerDown()) << c.name;
    // The button still refers to this pass's clicks counter, so it must be out of reach before the
    // next pass.
    start.gameObject().SetActive(false);
  }
}

TEST_F(UIEventSystemTest, ATapBetweenTwoFramesAndAMouseClickPressToo) {
  int clicks = 0;
  ButtonAt("Pause", {1000, 1800}, {100, 100}, clicks);
  // Input shows a tap that came and went between two frames as down for one frame, up the next.
  input.PointerDown(3, {1000, 1800});
  input.PointerUp(3, {1000, 1800});
  // Two frames are needed, one to show the press and one to show the lift that completes the
  // click.
  Frames(2);
  EXPECT_EQ(clicks, 1);
  input.MouseMove({990, 1790});
  input.MouseButtonDown(0);
  Frame();
  EXPECT_TRUE(events().IsPointerOverUI(UIEventSystem::kMousePointerId));
  input.MouseButtonUp(0);
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(UIEventSystemTest, ACanvasGroupThatIsNotInteractableLocksItsButtons) {
  RectTransform& menu = Element("Pause Menu", {0, 0}, {540, 960}, {1080, 1920});
  auto& group = menu.gameObject().AddComponent<CanvasGroup>();
  group.interactable = false;
  int clicks = 0;
  Button& resume = ButtonAt("Resume", {300, 300}, {200, 100}, clicks, &menu.transform());
  Down(1, {300, 300});
  Up(1, {300, 300});
  EXPECT_EQ(clicks, 0);
  // Pressing by name obeys the group's lock as well, though no pointer is involved.
  EXPECT_FALSE(UIEventSystem::PressButton("Resume"));
  group.interactable = true;
  EXPECT_TRUE(resume.IsInteractable());
  Down(1, {300, 300});
  Up(1, {300, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIEventSystemTest, PointersThatReachNothingGoThroughToTheGame) {
  Text& label = Element("Level", {0.5f, 1}, {0, -100}, {300, 80}).gameObject().AddComponent<Text>();
  label.raycastTarget = false;
  // The label hangs 100 below the top edge, at 1920 - 100 = 1820, right under the finger.
  Down(4, {540, 1820});
  EXPECT_FALSE(events().IsPointerOverUI(4));
  Up(4, {540, 1820});
  Panel("Blocker", {540, 1820}, {300, 80});
  Down(4, {540, 1820});
  EXPECT_TRUE(events().IsPointerOverUI(4));
}

TEST_F(UIEventSystemTest, PressButtonByNameFindsAnActiveInteractableButton) {
  int startClicks = 0;
  int retryClicks = 0;
  ButtonAt("Start", {100, 100}, {50, 50}, startClicks);
  Button& retry = ButtonAt("Retry", {300, 100}, {50, 50}, retryClicks);
  EXPECT_TRUE(UIEventSystem::PressButton("Start"));
  EXPECT_EQ(startClicks, 1);
  EXPECT_FALSE(UIEventSystem::PressButton("Next"));
  retry.gameObject().SetActive(false);
  EXPECT_FALSE(UIEventSystem::PressButton("Retry"));
  retry.gameObject().SetActive(true);
  retry.interactable = false;
  EXPECT_FALSE(UIEventSystem::PressButton("Retry"));
  EXPECT_EQ(retryClicks, 0);
  // A second, live button of the same name is pressed when the first one cannot be.
  int secondClicks = 0;
  ButtonAt("Retry", {500, 100}, {50, 50}, secondClicks);
  EXPECT_TRUE(UIEventSystem::PressButton("Retry"));
  EXPECT_EQ(secondClicks, 1);
}

class JoystickRoutingTest : public UIFixture {
 protected:
  JoystickRoutingTest()
      : zone(Element("Joystick", {0, 0}, {540, 400}, {1080, 800})),
        stick(zone.gameObject().AddComponent<FloatingJoystick>()) {
    // In canvas units: at 1080 × 1920 a drag of 100 px is full deflection, and at half that size
    // 50 px is.
    stick.radius = 100.0f;
  }
  RectTransform& zone;  // the lower part of the screen, 0..1080 × 0..800
  FloatingJoystick& stick;
};

TEST_F(JoystickRoutingTest, AFingerInTheZoneCentresTheStickUnderItAndSteers) {
  Down(1, {300, 200});
  EXPECT_TRUE(stick.isHeld());
  EXPECT_EQ(stick.origin(), Vector2(300, 200));
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  Move(1, {350, 200});
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
  EXPECT_EQ(stick.knobPosition(), Vector2(350, 200));
  // 200 px left is twice the radius: the axis stops at -1 and the knob stays on the rim, at 300 -
  // 100 = 200.
  Move(1, {100, 200});  // far past the rim
  EXPECT_FLOAT_EQ(stick.Horizontal(), -1.0f);
  EXPECT_EQ(stick.knobPosition(), Vector2(200, 200));
  Move(1, {300, 1500});  // dragging out of the zone keeps steering
  EXPECT_FLOAT_EQ(stick.Vertical(), 1.0f);
  Up(1, {300, 1500});
  EXPECT_FALSE(stick.isHeld());
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  EXPECT_EQ(stick.Vertical(), 0.0f);
}

TEST_F(JoystickRoutingTest, TheStickTakesOnlyFingersThatBeganInItsZoneAndNoButtonTook) {
  int clicks = 0;
  // Drawn before the zone, so beneath it: the button still wins.
  Button& pause = ButtonAt("Pause", {900, 700}, {100, 100}, clicks);
  // Attaching Pause and then the zone again puts the zone on top; it was created first, in the
  // fixture, and would otherwise lie beneath.
  pause.transform().SetParent(nullptr);
  pause.transform().SetParent(&canvasObject.transform());
  zone.transform().SetParent(nullptr);
  zone.transform().SetParent(&canvasObject.transform());
  // Guards the setup: the presses below are meant for a zone that is the later sibling.
  ASSERT_EQ(&canvasObject.transform().GetChild(1), &zone.transform());

  Down(1, {500, 1200});  // above the zone
  EXPECT_FALSE(stick.isHeld());
  Move(1, {500, 300});  // sliding into the zone does not take the stick
  EXPECT_FALSE(stick.isHeld());
  Up(1, {500, 300});

  Down(2, {900, 700});  // on the button inside the zone
  EXPECT_FALSE(stick.isHeld());
  Up(2, {900, 700});
  EXPECT_EQ(clicks, 1);

  // A panel over the button (still beneath the zone) covers it: the stick gets the finger.
  Image& cover = Panel("Cover", {900, 700}, {200, 200});
  // Reattaching both in this order gives Pause, Cover, zone from bottom to top.
  cover.transform().SetParent(nullptr);
  cover.transform().SetParent(&canvasObject.transform());
  zone.transform().SetParent(nullptr);
  zone.transform().SetParent(&canvasObject.transform());
  Down(3, {900, 700});
  EXPECT_TRUE(stick.isHeld());
  Up(3, {900, 700});
  EXPECT_EQ(clicks, 1);
}

TEST_F(JoystickRoutingTest, TwoFingersAtOnceOneOnAButtonOneSteering) {
  int clicks = 0;
  ButtonAt("Pause", {1000, 1800}, {120, 120}, clicks);
  Down(1, {400, 300});
  Move(1, {480, 300});
  Down(2, {1000, 1800});
  Move(1, {500, 300});
  EXPECT_FLOAT_EQ(stick.Horizontal(), 1.0f);
  Up(2, {1000, 1800});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(stick.isHeld()) << "lifting the other finger leaves the stick held";
  EXPECT_FLOAT_EQ(stick.Horizontal(), 1.0f);

  Down(3, {800, 300});  // a second finger in the zone while the stick is held
  Move(3, {600, 300});
  EXPECT_EQ(stick.origin(), Vector2(400, 300));
  EXPECT_FLOAT_EQ(stick.Horizontal(), 1.0f);
  // Finger 3 is still down in the zone, yet it does not inherit the stick when the owner lifts.
  Up(1, {500, 300});
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  Up(3, {600, 300});
}

TEST_F(JoystickRoutingTest, OnAScaledScreenTheTravelScalesWithTheCanvas) {
  Screen::SetResolution(540, 960);  // the canvas halves; the zone now spans 0..540 × 0..400
  EXPECT_FLOAT_EQ(stick.screenRadius(), 50.0f);
  Down(1, {200, 200});
  Move(1, {225, 200});
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
  Up(1, {225, 200});
  Down(1, {200, 450});  // above the halved zone
  EXPECT_FALSE(stick.isHeld());
}

TEST_F(JoystickRoutingTest, AFingerThatIsCancelledOrThatInputForgetsLetsGo) {
  Down(1, {300, 200});
  Move(1, {400, 200});
  // A cancel is not a lift; the frame after it is what lets the event system see it.
  input.PointerCancel(1);
  Frame();
  EXPECT_FALSE(stick.isHeld());
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  Down(1, {300, 200});
  // The finger is not lifted here; switching the stick off must drop the hold, so nothing steers
  // when it comes back.
  stick.gameObject().SetActive(false);
  Frame();
  stick.gameObject().SetActive(true);
  EXPECT_EQ(stick.Horizontal(), 0.0f);
}

}  // namespace
}  // namespace ll::test
