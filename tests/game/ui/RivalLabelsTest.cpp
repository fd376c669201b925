#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/graphics/DrawPose.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "game/course/DistanceMeter.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/ui/RivalLabel.h"
#include "game/ui/RivalLabels.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

// Where the renderer draws a world point this frame: the camera between its physics steps, as
// the renderer's own view is built, over the whole screen.
Vector2 DrawnOnScreen(Vector3 world) {
  const Camera& camera = *Camera::main();
  const float alpha = Engine::Current().interpolationAlpha();
  const Vector2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const glm::mat4 view = Camera::ViewMatrixFor(DrawPosition(camera.transform(), alpha), camera.transform().rotation());
  const Vector4 clip = camera.ProjectionMatrix(size.x / size.y) * view * Vector4(world, 1.0f);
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
  EXPECT_GT(rival(1).transform().position().z, 12.0f);  // the rivals did run
}

TEST_F(RivalLabelsTest, LabelShowsTheRivalsNameAndItsLiveRank) {
  BeginWith({{-2.0f, 0.8f, 5.0f}});
  game::DistanceMeter& m = meter();
  for (int rank : {5, 2}) {
    m.positionInRace = rank;
    Frame();
    EXPECT_EQ(label().rank->text, game::DistanceMeter::RankText(rank));
  }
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
  canvas().showWithin = label().distance() + 0.5f * canvas().fadeDistance;
  Frame();
  EXPECT_FLOAT_EQ(near, 1.0f);
  EXPECT_NEAR(label().fade->alpha, 0.5f, 0.05f);
}

TEST_F(RivalLabelsTest, TheBandKeepsClearOfTheRaceInterfacesTopRow) {
  Floor();
  game::SpawnRaceInterface(*scene);
  Begin({.rivalStarts = {{-2.0f, 0.8f, 5.0f}}});
  ASSERT_TRUE(UIEventSystem::PressButton("StartButton"));
  Simulate(1.5f);  // the race panel has slid in
  for (const char* element : {"LevelCaption", "LevelInfo", "ProgressBar", "Position", "PauseButton"}) {
    const GameObject* object = scene->Find(element);
    ASSERT_NE(object, nullptr) << element;
    EXPECT_GE(object->GetComponent<RectTransform>()->screenRect().yMin(), BandLine()) << element;
  }
}

TEST_F(RivalLabelsTest, LabelGivesWayWhereItWouldReachIntoTheInterfacesBand) {
  struct Case {
    const char* where;
    Vector3 rival;
    bool shown;
  };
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
      if (!(label(i).fade->alpha > 0.0f)) continue;
      ++seen;
      EXPECT_LE(label(i).bounds().yMax(), BandLine()) << "rival " << i << " frame " << frame;
    }
  }
  EXPECT_GT(seen, 180);
}

TEST_F(RivalLabelsTest, OfTwoOverlappingLabelsTheNearerRivalsStays) {
  BeginWith({{3.0f, 0.8f, 7.0f}, {3.3f, 0.8f, 6.0f}});
  Simulate(0.5f);
  EXPECT_FALSE(Drawn(0));
  EXPECT_TRUE(Drawn(1));
  // Apart, both show again.
  rival(0).transform().setPosition({-3.0f, 0.8f, 7.0f});
  Simulate(0.5f);
  EXPECT_TRUE(Drawn(0));
  EXPECT_TRUE(Drawn(1));
}

TEST_F(RivalLabelsTest, NoLabelCoversTheRunner) {
  struct Case {
    const char* where;
    Vector3 rival;
    bool shown;
  };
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

}  // namespace
}  // namespace ll::test
