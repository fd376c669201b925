/*
 * Checks the objects that the course spawn functions build: solid boxes, obstacle volumes, the end
 * flag with its progress bar, and the level light. Each test spawns into the fixture's scene, runs
 * a frame where the result depends on one, and then inspects components or casts rays. The shared
 * rule is that a volume is a trigger on its own layer and its visible parts carry no collider.
 */
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Slider.h"
#include "game/course/EndFlag.h"
#include "game/course/GameLayers.h"
#include "game/course/LightSettings.h"
#include "game/course/MovingTexture.h"
#include "game/prefabs/CoursePrefabs.h"
#include "tests/game/course/CourseTestSupport.h"

namespace ll::test {
namespace {

using Kind = game::Obstacles::ObstaclesTypes;

class CoursePrefabsTest : public CourseFixture {};

// Racers' rays see course boxes and never a volume or the look of one.
TEST_F(CoursePrefabsTest, BoxesAreSolidAndVolumesAreNot) {
  GameObject& box = game::SpawnCourseBox(*scene, "Crate", {0, 1, 5}, {2, 2, 2}, {0.3f, 0.3f, 0.3f, 1});
  for (Kind kind : {Kind::JumpOver, Kind::GoUnder, Kind::Booster, Kind::SideBooster, Kind::Vaultable}) {
    // Each step in the enum value moves the volume 5 further along z, so the kinds do not overlap.
    game::SpawnObstacle(*scene, kind, {0, 1, 20 + 5.0f * static_cast<float>(kind)}, {4, 2, 1});
  }
  Frame();
  EXPECT_EQ(box.layer(), game::kCourseLayer);
  EXPECT_EQ(box.GetComponent<MeshRenderer>()->material.color, (Color{0.3f, 0.3f, 0.3f, 1}));
  // The box's faces are 1 from its centre: the mesh and the collider agree on its size.
  EXPECT_TRUE(Physics::Raycast({0, 1, 0}, kForward, 4.05f, game::kEnvironmentMask));
  // The near face is at z = 5 - 1 = 4, so from z 0 a ray of 4.05 reaches it and one of 3.95 falls
  // short.
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, kForward, 3.95f, game::kEnvironmentMask));
  // Starts behind the box, whose far face is at z 6, and takes in all layers, so the miss cannot
  // be put down to the mask.
  EXPECT_FALSE(Physics::Raycast({0, 1, 7}, kForward, 50.0f, ~0));  // volumes are triggers
  for (game::Obstacles* o : scene->FindObjectsOfType<game::Obstacles>()) {
    EXPECT_EQ(o->gameObject().layer(), game::kVolumeLayer);
    ASSERT_TRUE(o->GetComponent<BoxCollider>());
    EXPECT_TRUE(o->GetComponent<BoxCollider>()->isTrigger);
    const auto looks = o->gameObject().GetComponentsInChildren<MeshRenderer>();
    EXPECT_FALSE(looks.empty());
    EXPECT_EQ(o->gameObject().GetComponentsInChildren<Collider>().size(), 1u);  // the volume's own
  }
}

// Each kind has its own look, so a player can tell them apart.
TEST_F(CoursePrefabsTest, EachObstacleKindLooksDifferent) {
  std::vector<Color> colours;
  for (Kind kind : {Kind::JumpOver, Kind::GoUnder, Kind::Booster, Kind::SideBooster, Kind::Vaultable}) {
    game::Obstacles& o = game::SpawnObstacle(*scene, kind, {0, 1, 20}, {4, 2, 1});
    const auto looks = o.gameObject().GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(looks.empty());
    const Color c = looks.front()->material.color;
    // Comparing with each colour seen so far covers all pairs of kinds.
    for (const Color& seen : colours) EXPECT_NE(seen, c);
    colours.push_back(c);
    // The two booster kinds have a moving texture and the other three must not.
    const bool scrolls = kind == Kind::Booster || kind == Kind::SideBooster;
    EXPECT_EQ(!o.gameObject().GetComponentsInChildren<game::MovingTexture>().empty(), scrolls);
  }
}

TEST_F(CoursePrefabsTest, FlagVolumeRisesFromItsFootAndFindsTheProgressBar) {
  Floor();
  Begin();
  Slider& bar = game::SpawnProgressBar(*scene);
  game::EndFlag& flag = game::SpawnEndFlag(*scene, {0, 0, 40}, {12, 3, 1}, *race.racers);
  // The bar is spawned before this first frame, in time for the flag to find it.
  Frame();
  EXPECT_EQ(bar.minValue(), 0.0f);
  EXPECT_EQ(bar.maxValue(), 100.0f);
  EXPECT_EQ(flag.progressSlider.get(), &bar);
  EXPECT_EQ(flag.playerParent.get(), race.racers.get());
  // The flag is placed by its foot at y 0, so a volume 3 high has its centre 3 / 2 = 1.5 up.
  EXPECT_EQ(flag.GetComponent<BoxCollider>()->center, Vector3(0, 1.5f, 0));
  EXPECT_TRUE(flag.GetComponent<BoxCollider>()->isTrigger);
  EXPECT_GE(flag.gameObject().GetComponentsInChildren<MeshRenderer>().size(), 2u);  // pole and flag
}

TEST_F(CoursePrefabsTest, LevelLightShinesAlongItsDirection) {
  game::LightSettings& settings = game::SpawnLevelLight(*scene, AngleAxis(90.0f, kRight));
  const Vector3 d = settings.GetComponent<Light>()->direction();
  // A quarter turn about the right axis swings forward to straight down, hence y = -1; the
  // tolerance allows for float rounding in the rotation.
  EXPECT_NEAR(d.y, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace ll::test
