#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/graphics/DrawPose.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/UIEventSystem.h"
#include "game/ads/AdMobManager.h"
#include "game/course/DistanceMeter.h"
#include "game/prefabs/AdPrefabs.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/settings/SettingsWindow.h"
#include "game/ui/UIManager.h"
#include "game/ui/RaceCover.h"
#include "game/ui/RivalLabel.h"
#include "game/ui/RivalLabels.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

// Where the renderer draws a world point this frame: the camera between its physics steps, as
// the renderer's own view is built, over the whole screen.
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Where the renderer draws a world point this frame: the camera between its physics steps, as
// the renderer's own view is built, over the whole screen.
Vector2 DrawnOnScreen(Vector3 world) {
  const Camera& camera = *Camera::main();
  // The share of the way between two physics steps at which this frame is drawn; without it the
  // result would be off by up to a step's movement.
  const float alpha = Engine::Current().interpolationAlpha();
  const Vector2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const glm::mat4 view = Camera::ViewMatrixFor(DrawPosition(camera.transform(), alpha), camera.transform().rotation());
  const Vector4 clip = camera.ProjectionMatrix(size.x / size.y) * view * Vector4(world, 1.0f);
  // Dividing by w gives -1 to 1 across the screen, which is then mapped to pixels: on a width of
  // 1080, -0.5 becomes (-0.5 + 1) * 0.5 * 1080 = 270. Meant for points in front of the camera,
  // since behind it w is negative and the point comes out mirrored.
  return (Vector2(clip) / clip.w + 1.0f) * 0.5f * size;
}

class RivalLabelsTest : public RaceFixture {
 protected:
  RivalLabelsTest() { DrawFrames(); }  // labels are laid out only for drawn frames
  void BeginWith(std::vector<Vector3> rivalStarts) {
    Floor();
    Begin({.rivalStarts = std::move(rivalStarts)});
  }
  game::DistanceMeter& meter(std::size_t i = 0) { return *rival(i).GetComponent<game::DistanceMeter>(); }
  game::RivalLabel& label(std::size_t i = 0) {
    return *meter(i).playerName->transform().parent()->gameObject().GetComponent<game::RivalLabel>();
  }
  game::RivalLabels& canvas() { return *scene->Find("Rival Labels")->GetComponent<game::RivalLabels>(); }
  Vector2 HeadOnScreen(std::size_t i) {
    const float alpha = engine->interpolationAlpha();
    return DrawnOnScreen(DrawPosition(rival(i).transform(), alpha) + Vector3{0.0f, label(i).headHeight, 0.0f});
  }
  Vector2 Foot(std::size_t i) { return label(i).GetComponent<RectTransform>()->position(); }
  // Whether the interface draws the label's name this frame.
  bool Drawn(std::size_t i) {
    std::vector<UIDrawItem> items;
    engine->GetOrAddSystem<UIEventSystem>().CollectDrawList(items);
    const RectTransform* name = meter(i).playerName->rectTransform();
    return std::any_of(items.begin(), items.end(), [&](const UIDrawItem& item) { return item.rect == name; });
  }
  // Screen y below which labels keep: the top of their canvas less the interface's band.
  float BandLine() {
    const RectTransform& area = *canvas().GetComponent<RectTransform>();
    return area.screenRect().yMax() - canvas().hudBand * area.scaleToScreen();
  }
};

TEST_F(RivalLabelsTest, LabelsRestOnTheirRivalsHeadsWhereTheyAreDrawnEveryFrame) {
  BeginWith({{-2.0f, 0.8f, 4.0f}, {2.5f, 0.8f, 8.0f}});
  StartRace();
  // Frames that fall between physics steps at changing points: the label must stay on the drawn
  // head, never where the rival was a step or a frame ago.
  for (int frame = 0; frame < 90; ++frame) {
    Frame(frame % 3 == 0 ? 1.0f / 45.0f : 1.0f / 75.0f);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(glm::distance(Foot(i), HeadOnScreen(i)), 0.0f, 1.0f) << "rival " << i << " frame " << frame;
    }
  }
  // The frames add up to about 1.5 s. Rival 1 starts at z = 8, and without this check a rival that
  // never moved would pass the loop too easily.
  EXPECT_GT(rival(1).transform().position().z, 12.0f);  // the rivals did run
}

TEST_F(RivalLabelsTest, LabelShowsTheRivalsNameAndItsLiveRank) {
  BeginWith({{-2.0f, 0.8f, 5.0f}});
  game::DistanceMeter& m = meter();
  // Two different ranks, one after the other, show that the text follows the meter and is not set
  // just once.
  for (int rank : {5, 2}) {
    m.positionInRace = rank;
    Frame();
    EXPECT_EQ(label().rank->text, game::DistanceMeter::RankText(rank));
  }
  // The label must hold the meter's own text objects; copies could show the same words now and
  // drift apart later.
  EXPECT_EQ(label().name.get(), m.playerName.get());
  EXPECT_EQ(label().rank.get(), m.playerPos.get());
  EXPECT_NE(std::find(m.playerNames.begin(), m.playerNames.end(), label().name->text), m.playerNames.end());
  EXPECT_TRUE(Drawn(0));
  EXPECT_FLOAT_EQ(label().fade->alpha, 1.0f);
}

TEST_F(RivalLabelsTest, LabelShowsOnlyInFrontOfTheCameraAndWithinReach) {
  struct Case {
    const char* where;
    Vector3 rival;
    bool shown;
  };
  // The camera stands 7.5 units behind the runner and 4.5 over it. Far rivals stand low, so
  // that the interface's band at the top of the screen is not what hides them.
  const Case cases[] = {
      {"just ahead", {-1.5f, 0.8f, 4.0f}, true},
      {"ahead, low and within reach", {5.0f, -10.0f, 14.0f}, true},
      {"behind the camera", {0.0f, 0.8f, -12.0f}, false},
      {"low, out of reach", {5.0f, -15.0f, 40.0f}, false},
  };
  // The case behind the camera matters because such a point still projects to somewhere on the
  // screen, so its screen position alone would not rule it out.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ResetScene();
    BeginWith({c.rival});
    Frames(2);
    EXPECT_EQ(Drawn(0), c.shown);
    EXPECT_EQ(label().fade->alpha > 0.0f, c.shown);
  }
}

TEST_F(RivalLabelsTest, LabelFadesOutBeforeItsRivalIsOutOfReach) {
  BeginWith({{5.0f, -10.0f, 14.0f}});
  Frame();
  const float near = label().fade->alpha;
  // Puts the end of reach half a fade width beyond the rival, so half the opacity is left: at
  // distance 20 with a fade width of 4, reach becomes 22 and (22 - 20) / 4 = 0.5.
  canvas().showWithin = label().distance() + 0.5f * canvas().fadeDistance;
  Frame();
  EXPECT_FLOAT_EQ(near, 1.0f);
  EXPECT_NEAR(label().fade->alpha, 0.5f, 0.05f);
}

// Ties the labels' band to the real layout of the race interface: an element moved or grown below
// the band's line fails here. A rival is needed because the line is read from the labels' canvas.
TEST_F(RivalLabelsTest, TheBandKeepsClearOfTheRaceInterfacesTopRow) {
  Floor();
  game::SpawnRaceInterface(*scene);
  Begin({.rivalStarts = {{-2.0f, 0.8f, 5.0f}}});
  ASSERT_TRUE(UIEventSystem::PressButton("StartButton"));
  Simulate(1.5f);  // the race panel has slid in
  for (const char* element : {"LevelCaption", "LevelInfo", "ProgressBar", "Position", "PauseButton"}) {
    const GameObject* object = scene->Find(element);
    ASSERT_NE(object, nullptr) << element;
    // yMin is the element's lower edge, so the whole element lies within the band.
    EXPECT_GE(object->GetComponent<RectTransform>()->screenRect().yMin(), BandLine()) << element;
  }
}

TEST_F(RivalLabelsTest, LabelGivesWayWhereItWouldReachIntoTheInterfacesBand) {
  struct Case {
    const char* where;
    Vector3 rival;
    bool shown;
  };
  // The last case stands on the floor like the first, but perspective lifts distant floor points
  // towards the horizon, and so its label up to the band.
  const Case cases[] = {
      {"on the floor ahead", {1.0f, 0.8f, 4.0f}, true},
      {"high up ahead", {0.0f, 6.0f, 10.0f}, false},
      {"far ahead on the floor", {0.0f, 0.8f, 25.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ResetScene();
    BeginWith({c.rival});
    Frames(2);
    EXPECT_EQ(Drawn(0), c.shown);
    if (c.shown) {
      // The label's upper edge counts, not its foot, which may be well below the line while the
      // text reaches over it.
      EXPECT_LE(label().bounds().yMax(), BandLine());
    }
  }
}

TEST_F(RivalLabelsTest, ShownLabelsStayBelowTheBandThroughARace) {
  BeginWith({{-3.0f, 0.8f, 3.0f}, {0.0f, 0.8f, 6.0f}, {3.0f, 0.8f, 9.0f}, {-1.5f, 0.8f, 12.0f}});
  StartRace();
  int seen = 0;
  for (int frame = 0; frame < 180; ++frame) {
    Frame();
    for (std::size_t i = 0; i < race.rivals.size(); ++i) {
      // A label still fading counts as shown, so it has to keep below the line too.
      if (!(label(i).fade->alpha > 0.0f)) continue;
      ++seen;
      EXPECT_LE(label(i).bounds().yMax(), BandLine()) << "rival " << i << " frame " << frame;
    }
  }
  // 4 rivals over 180 frames give at most 720 sightings. Asking for more than one a frame on
  // average keeps the test from passing because the labels were hidden.
  EXPECT_GT(seen, 180);
}

TEST_F(RivalLabelsTest, OfTwoOverlappingLabelsTheNearerRivalsStays) {
  // The nearer rival comes second, so keeping whichever label comes first in the list would fail.
  BeginWith({{3.0f, 0.8f, 7.0f}, {3.3f, 0.8f, 6.0f}});
  // Half a second leaves time for a label to fade out before the draw list is read.
  Simulate(0.5f);
  EXPECT_FALSE(Drawn(0));
  EXPECT_TRUE(Drawn(1));
  // Apart, both show again.
  rival(0).transform().setPosition({-3.0f, 0.8f, 7.0f});
  Simulate(0.5f);
  EXPECT_TRUE(Drawn(0));
  EXPECT_TRUE(Drawn(1));
}

// Two rivals whose labels overlap, standing still (the race has not started): neck and neck, or
// one clearly nearer the camera on a ledge that lifts its label into the other's.
TEST_F(RivalLabelsTest, InAJostlingPackTheLabelThatShowsKeepsItsPlaceUntilAnotherRivalIsClearlyNearer) {
  course.Box("Ledge", {3.0f, 0.4f, 3.5f}, {1.5f, 0.8f, 1.5f});
  BeginWith({{3.0f, 0.8f, 7.0f}, {3.3f, 0.8f, 6.0f}});
  Simulate(0.5f);
  ASSERT_FALSE(Drawn(0));
  ASSERT_TRUE(Drawn(1));
  // Neck and neck: the lead between them changes every few frames by less than the margin.
  int frame = 0;
  for (int swap = 0; swap < 12; ++swap) {
    const bool firstAhead = swap % 2 == 0;
    rival(0).transform().setPosition({3.0f, 0.8f, firstAhead ? 6.0f : 6.4f});
    rival(1).transform().setPosition({3.3f, 0.8f, firstAhead ? 6.4f : 6.0f});
    for (int i = 0; i < 5; ++i, ++frame) {
      Frame();
      ASSERT_LT(std::abs(label(1).distance() - label(0).distance()), canvas().frontMargin);
      EXPECT_FLOAT_EQ(label(0).fade->alpha, 0.0f) << "frame " << frame;
      EXPECT_FLOAT_EQ(label(1).fade->alpha, 1.0f) << "frame " << frame;
    }
  }
  // Clearly nearer, the other rival's label takes the place, and keeps it.
  rival(0).transform().setPosition({3.0f, 1.6f, 3.5f});
  rival(1).transform().setPosition({3.3f, 0.8f, 5.5f});
  Simulate(0.5f);
  ASSERT_LT(label(0).distance() + canvas().frontMargin, label(1).distance());
  EXPECT_TRUE(Drawn(0));
  EXPECT_FALSE(Drawn(1));
  ASSERT_TRUE(Overlap(label(0).bounds(), label(1).bounds()));
}

TEST_F(RivalLabelsTest, NoLabelCoversTheRunner) {
  struct Case {
    const char* where;
    Vector3 rival;
    bool shown;
  };
  // A rival at z = -2 stands between camera and runner, so its label can land on the runner's
  // picture; 1.6 units to the side it no longer does.
  const Case cases[] = {
      {"just behind the runner", {0.0f, 0.8f, -2.0f}, false},
      {"behind the runner, off to the side", {1.6f, 0.8f, -2.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ResetScene();
    BeginWith({c.rival});
    Simulate(0.5f);
    EXPECT_EQ(Drawn(0), c.shown);
  }
}

TEST_F(RivalLabelsTest, LabelsAreDrawnBeneathTheRaceInterfaceAndLetTouchesThrough) {
  Floor();
  game::SpawnRaceInterface(*scene);
  Begin({.rivalStarts = {{-1.5f, 0.8f, 4.0f}}});
  Frame();
  ASSERT_TRUE(Drawn(0));
  std::vector<UIDrawItem> items;
  engine->GetOrAddSystem<UIEventSystem>().CollectDrawList(items);
  const GameObject& labelsRoot = canvas().gameObject();
  std::size_t lastLabel = 0, firstInterface = items.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Canvas* on = items[i].rect->canvas();
    if (&on->gameObject() == &labelsRoot)
      lastLabel = i;
    else
      firstInterface = std::min(firstInterface, i);
  }
  EXPECT_LT(lastLabel, firstInterface);
  // A finger on the label reaches the stick beneath it, as if the label were not there.
  const Vector2 onLabel = label().bounds().center();
  const UIHit hit = engine->GetOrAddSystem<UIEventSystem>().Raycast(onLabel);
  ASSERT_NE(hit.element, nullptr);
  EXPECT_NE(hit.element->canvas(), labelsRoot.GetComponent<Canvas>());
  EXPECT_NE(hit.joystick, nullptr);
}

struct Window {
  int width;
  int height;
};

// Rivals across the course and beyond it, in windows taller and wider than the phone: a label
// shows whole inside the play area or not at all, slid in where its rival runs near a side.
TEST_F(RivalLabelsTest, NoLabelIsCutOffAtThePlayAreasSides) {
  const Window windows[] = {{540, 1400}, {400, 1000}, {960, 540}};
  for (const Window& window : windows) {
    SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
    int slidIn = 0, offThePicture = 0;
    for (float x = -9.0f; x <= 9.0f; x += 0.75f) {
      SCOPED_TRACE("rival at x = " + std::to_string(x));
      ResetScene();
      Screen::SetResolution(window.width, window.height);
      Floor(200.0f, 30.0f);
      Begin({.rivalStarts = {{x, 0.8f, 6.0f}}});
      Frames(2);
      const Rect area = PlayArea::Current().rect;
      const Vector2 head = label().headOnScreen();
      if (!area.Contains(head)) {
        ++offThePicture;
        EXPECT_FALSE(Drawn(0)) << "its rival is off the picture";
        continue;
      }
      if (!Drawn(0)) continue;
      const Rect bounds = label().bounds();
      EXPECT_GE(bounds.xMin(), area.xMin());
      EXPECT_LE(bounds.xMax(), area.xMax());
      if (std::abs(bounds.center().x - head.x) > 1.0f) ++slidIn;
    }
    EXPECT_GT(slidIn, 0) << "no rival ran near enough a side to need its label slid in";
    EXPECT_GT(offThePicture, 0);
  }
}

// What each window of the race, and a full-screen ad, shows over the course: the labels go while
// it is up and come back once it has gone.
class RivalLabelsUnderWindowsTest : public RivalLabelsTest {
 protected:
  RivalLabelsUnderWindowsTest() {
    settings.latencySeconds = 0.0f;
    settings.creativeSeconds = 0.5f;
    ads::LocalAdNetwork::Current().Configure(settings);
  }
  // A race under way with two rivals beside the runner, in view from behind it and, after the
  // finish, from the front.
  void BeginRace() {
    if (!game::AdMobManager::Instance) game::SpawnAdService(*scene);
    Frames(3);  // the ad service is up and holds an interstitial
    Floor();
    ui = &game::SpawnRaceInterface(*scene);
    Begin({.rivalStarts = {{-1.3f, 0.8f, -1.0f}, {1.3f, 0.8f, -1.0f}}});
    // Short names, whatever the draw: a long one's tag would reach over the runner.
    for (std::size_t i = 0; i < 2; ++i) meter(i).playerName->text = "Kite";
    ASSERT_TRUE(UIEventSystem::PressButton("StartButton"));
    Simulate(0.3f);
  }
  bool AnyDrawn() { return Drawn(0) || Drawn(1); }
  bool BothDrawn() { return Drawn(0) && Drawn(1); }
  void CloseTheAdOnceAllowed() {
    ads::LocalAdNetwork& network = ads::LocalAdNetwork::Current();
    for (int frame = 0; frame < 600 && network.showingAd() && !network.showingAd()->canClose; ++frame) Frame();
    ASSERT_TRUE(network.CloseShowingAd());
  }

  ads::LocalAdNetworkSettings settings;
  game::UIManager* ui = nullptr;
};

TEST_F(RivalLabelsUnderWindowsTest, LabelsHideWhileAWindowOrAFullScreenAdIsUpAndComeBackAfter) {
  using Step = std::function<void()>;
  struct Case {
    const char* window;
    Step open;
    Step close;
  };
  const Case cases[] = {
      {"pause menu", [this] { ui->ShoWPauseMenu(); }, [this] { ui->ResumeGame(); }},
      {"warning pop-up", [this] { ui->ShowPopUp(); }, [this] { ui->ClosePopUp(); }},
      {"the pause menu's settings window", [this] { ui->settingsWindow->Open(); },
       [this] { ui->settingsWindow->Close(); }},
      {"pause menu and its warning pop-up",
       [this] {
         ui->ShoWPauseMenu();
         ui->ShowPopUp();
       },
       [this] { ui->ResumeGame(); }},
      {"full-screen ad", [] { game::AdMobManager::Instance->ShowInterstialAd(); }, [this] { CloseTheAdOnceAllowed(); }},
      // The end window stays for good; switched off here only to show that it is what hides them.
      {"end window",
       [this] {
         race.manager->EndGame();
         Simulate(3.2f);
       },
       [this] { ui->endGameWindow->gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    ResetScene();
    BeginRace();
    ASSERT_TRUE(BothDrawn()) << "before the window";
    c.open();
    Frame();
    ASSERT_TRUE(game::SomethingCoversTheRace());
    EXPECT_FALSE(AnyDrawn()) << "the frame the window opens";
    Simulate(0.5f);
    EXPECT_FALSE(AnyDrawn()) << "while it is up";
    EXPECT_FLOAT_EQ(label(0).fade->alpha, 0.0f);
    c.close();
    Simulate(0.5f);
    EXPECT_FALSE(game::SomethingCoversTheRace());
    EXPECT_TRUE(BothDrawn()) << "back in the race";
  }
}

}  // namespace
}  // namespace ll::test
