/*
 * Checks when a button press counts and which listeners it runs, by calling Press directly without
 * pointer input. Listeners raise counters or append to a string, so the tests can tell the press's
 * return value from what the listeners did. The last tests change the listener list during a press
 * and destroy the object a bound method belongs to.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

using ButtonTest = SceneFixture;

TEST_F(ButtonTest, PressRunsListenersOnlyWhenInteractableEnabledAndActive) {
  struct Case {
    bool interactable;
    bool enabled;
    bool active;
    bool runs;
  };
  // One case with everything on, then each switch off alone, so each is shown to block the press
  // by itself.
  const Case cases[] = {
      {true, true, true, true}, {false, true, true, false}, {true, false, true, false}, {true, true, false, false}};
  for (const Case& c : cases) {
    auto& button = scene->CreateGameObject("Start").AddComponent<Button>();
    int clicks = 0;
    button.onClick().AddListener([&clicks] { ++clicks; });
    button.interactable = c.interactable;
    button.setEnabled(c.enabled);
    button.gameObject().SetActive(c.active);
    EXPECT_EQ(button.Press(), c.runs);
    EXPECT_EQ(clicks, c.runs ? 1 : 0) << c.interactable << c.enabled << c.active;
  }
}

TEST_F(ButtonTest, InactiveParentBlocksThePress) {
  auto& panel = scene->CreateGameObject("Pause Menu");
  auto& button = scene->CreateGameObject("Resume", &panel.transform()).AddComponent<Button>();
  int clicks = 0;
  button.onClick().AddListener([&clicks] { ++clicks; });
  // Only the parent is switched off; the button's own settings are untouched, so it works again as
  // soon as the parent is back.
  panel.SetActive(false);
  EXPECT_FALSE(button.Press());
  panel.SetActive(true);
  EXPECT_TRUE(button.Press());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeCleared) {
  auto& button = scene->CreateGameObject("Next").AddComponent<Button>();
  std::string order;
  button.onClick().AddListener([&order] { order += 'a'; });
  button.onClick().AddListener([&order] { order += 'b'; });
  button.Press();
  EXPECT_EQ(order, "ab");
  button.onClick().RemoveAllListeners();
  // Still true with no listeners left: the result says that the press was accepted, not that
  // something ran.
  EXPECT_TRUE(button.Press());
  EXPECT_EQ(order, "ab");
}

TEST_F(ButtonTest, ListenerAddedDuringAPressRunsFromTheNextPress) {
  auto& button = scene->CreateGameObject("Retry").AddComponent<Button>();
  int late = 0;
  // Every press adds one more listener. The second press runs the one added by the first and adds
  // another that has to wait, so the count is 1 and not 2.
  button.onClick().AddListener([&] { button.onClick().AddListener([&late] { ++late; }); });
  button.Press();
  EXPECT_EQ(late, 0);
  button.Press();
  EXPECT_EQ(late, 1);
}

class StartScreen final : public Behaviour {
 public:
  // Points to the test's counter and must be set before the first press, as it is used unchecked.
  int* starts = nullptr;
  void StartGamePressed() { ++*starts; }
};

TEST_F(ButtonTest, AMethodBoundToAButtonIsSkippedOnceItsComponentIsGone) {
  auto& button = scene->CreateGameObject("Start").AddComponent<Button>();
  auto& screen = scene->CreateGameObject("Primary UI").AddComponent<StartScreen>();
  int starts = 0;
  screen.starts = &starts;
  button.onClick().AddListener(screen, &StartScreen::StartGamePressed);
  button.Press();
  EXPECT_EQ(starts, 1);
  Object::Destroy(screen.gameObject());
  // A frame passes so that the destruction has taken effect before the next press.
  Frame();
  EXPECT_TRUE(button.Press()) << "the press itself still happens";
  EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace ll::test
