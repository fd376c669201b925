/*
 * Checks the course's decorative and display components by running real frames on a scene and
 * reading back what they changed: texture offsets, rotations, light intensity and label text. The
 * texture and camera tests need just a scene, while the light and label tests use a race, whose
 * Begin call hands over the level's settings and the runner. Values set before Begin or the first
 * frame serve as the baseline that a component must replace or leave alone.
 */
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/animation/Animator.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/course/DebugScript.h"
#include "game/course/LightSettings.h"
#include "game/course/MovingTexture.h"
#include "game/course/RotateCamera.h"
#include "game/course/RotateToPlayerDirection.h"
#include "game/prefabs/CoursePrefabs.h"
#include "tests/game/course/CourseTestSupport.h"

namespace ll::test {
namespace {

class MovingTextureTest : public SceneFixture {
 protected:
  MovingTextureTest() { DrawFrames(); }  // a texture scrolls only where it is seen
};

// One step per frame, whatever the frame's length.
TEST_F(MovingTextureTest, AddsItsStepEveryFrame) {
  GameObject& pad = scene->CreateGameObject("Pad");
  MeshRenderer& renderer = pad.AddComponent<MeshRenderer>();
  renderer.material.SetTextureOffset(Material::kBaseMap, {0.5f, 0.0f});
  game::MovingTexture& scroll = pad.AddComponent<game::MovingTexture>();
  scroll.moveDirection = {0.1f, -0.25f};
  // Four frames of different lengths add four equal steps: 0.5 + 4 * 0.1 = 0.9 across and 4 *
  // -0.25 = -1.0 down. A step scaled by frame time would miss both. The -1.0 also shows that the
  // offset is not wrapped into 0..1.
  for (float frame : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 120.0f, 0.05f}) Frame(frame);
  // The test never assigns this field; the component finds the renderer on its own object.
  EXPECT_EQ(scroll.rendererer.get(), &renderer);
  const Vector2 offset = renderer.material.GetTextureOffset(Material::kBaseMap);
  EXPECT_NEAR(offset.x, 0.9f, 1e-5f);
  EXPECT_NEAR(offset.y, -1.0f, 1e-5f);
}

TEST_F(MovingTextureTest, WithoutARendererItSaysSoOnce) {
  GameObject& bare = scene->CreateGameObject("Bare");
  bare.AddComponent<game::MovingTexture>().moveDirection = {1, 1};
  // Three frames against one expected log line, so a warning repeated per frame would fail.
  Frames(3);
  EXPECT_EQ(log.Count("Moving texture on 'Bare' has no renderer to scroll"), 1);
}

TEST_F(MovingTextureTest, NothingScrollsWhileNoFrameIsDrawn) {
  // The empty callback takes away the drawing set up in the fixture's constructor, so the pad is
  // updated but never seen.
  engine->SetRenderCallback({});
  GameObject& pad = scene->CreateGameObject("Pad");
  MeshRenderer& renderer = pad.AddComponent<MeshRenderer>();
  pad.AddComponent<game::MovingTexture>().moveDirection = {0.1f, 0.1f};
  Frames(5);
  EXPECT_EQ(renderer.material.GetTextureOffset(Material::kBaseMap), Vector2(0.0f));
}

TEST_F(MovingTextureTest, BoosterPadsScrollTheirArrows) {
  game::SpawnObstacle(*scene, game::Obstacles::ObstaclesTypes::Booster, {0, 0.5f, 10}, {4, 1, 2});
  Frames(10);
  const auto scrolls = scene->FindObjectsOfType<game::MovingTexture>();
  // Must stop the test on failure, since the next line indexes the first element.
  ASSERT_EQ(scrolls.size(), 1u);
  const MeshRenderer& pad = *scrolls[0]->rendererer;
  EXPECT_EQ(pad.material.texture, TextureKind::Arrows);
  EXPECT_GT(pad.material.GetTextureOffset(Material::kBaseMap).y, 0.0f);
}

class RotateCameraTest : public SceneFixture {};

// Degrees equal to seconds of game time, about the object's own (tilted) up axis.
TEST_F(RotateCameraTest, TurnsOneDegreePerSecondOfGameTime) {
  struct Case {
    float timeScale;
    float realSeconds;
    // The product of the two fields above: 0.5 * 4 s gives 2 degrees, and a scale of 0 gives none.
    float degrees;
  };
  for (const Case& c : {Case{1.0f, 3.0f, 3.0f}, Case{0.5f, 4.0f, 2.0f}, Case{0.0f, 2.0f, 0.0f}}) {
    SCOPED_TRACE(c.timeScale);
    GameObject& pivot = scene->CreateGameObject("Pivot");
    const Quaternion tilt = AngleAxis(30.0f, kRight);
    pivot.transform().setRotation(tilt);
    pivot.AddComponent<game::RotateCamera>();
    Frame();  // starts, and turns by this first frame too
    // Taken after the first frame, so that frame's own turn stays out of the measured angle.
    const Quaternion afterFirst = pivot.transform().rotation();
    Time::setTimeScale(c.timeScale);
    Simulate(c.realSeconds);
    // The time scale is global, so it goes back to 1 before the next case and its starting frame.
    Time::setTimeScale(1.0f);
    // Multiplying on the right turns about the pivot's tilted up axis; the other order would turn
    // about the world's.
    const Quaternion expected = afterFirst * AngleAxis(c.degrees, kUp);
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so 1e-6 allows an error of about
    // 0.16 degrees.
    EXPECT_NEAR(std::abs(glm::dot(pivot.transform().rotation(), expected)), 1.0f, 1e-6f);
    Object::Destroy(pivot);
    Frame();
  }
}

class LightSettingsTest : public RaceFixture, public ::testing::WithParamInterface<float> {};

TEST_P(LightSettingsTest, LightTakesTheLevelsBrightness) {
  game::LightSettings* settings = &game::SpawnLevelLight(*scene, AngleAxis(50.0f, kRight));
  Light& light = *settings->GetComponent<Light>();
  // Set before the race begins, so a rejected amount has a known value to fall back on.
  light.intensity = 0.75f;
  Begin({.lightAmount = GetParam()});
  // Zero counts as a valid brightness; negative amounts and NaN do not.
  const bool valid = std::isfinite(GetParam()) && GetParam() >= 0.0f;
  EXPECT_EQ(light.intensity, valid ? GetParam() : 0.75f);
  std::ostringstream line;
  line << "Level light amount " << GetParam() << " is not a brightness; the light keeps 0.75";
  EXPECT_EQ(log.Count(line.str()), valid ? 0 : 1);
  // The total is checked too, so no other message may accompany the expected one.
  EXPECT_EQ(log.lines().size(), valid ? 0u : 1u);
  // The 50 degree pitch given at spawning must survive: the light points down with y near -0.766.
  EXPECT_NEAR(light.direction().y, -std::sin(glm::radians(50.0f)), 1e-5f);
}

// 1.8 shows that amounts above 1 are not clamped.
INSTANTIATE_TEST_SUITE_P(Amounts, LightSettingsTest,
                         ::testing::Values(0.0f, 0.4f, 1.0f, 1.8f, -1.0f, std::numeric_limits<float>::quiet_NaN()));

class DebugScriptTest : public RaceFixture {};

TEST_F(DebugScriptTest, NamesTheRunnersModelAnimatorAndBody) {
  Floor();
  GameObject& label = scene->CreateGameObject("Debug");
  Text& text = label.AddComponent<Text>();
  game::DebugScript& debug = label.AddComponent<game::DebugScript>();
  Begin();
  Frame();
  game::PlayerScript& r = runner();
  // Both references are followed below, so a missing one has to end the test here.
  ASSERT_TRUE(r.playerBody && r.playerAnimator);
  EXPECT_EQ(debug.player.get(), &r);
  EXPECT_EQ(text.text, r.playerBody->name() + " " + r.playerAnimator->gameObject().name() + " Player");
  // With an empty name the comparison above could pass without showing any body.
  EXPECT_FALSE(r.playerBody->name().empty());
}

// Begin is not called, so there is no runner to find. Both components share one object, and
// neither may alter its text or rotation.
TEST_F(DebugScriptTest, WithoutARunnerTheLabelStays) {
  GameObject& label = scene->CreateGameObject("Debug");
  Text& text = label.AddComponent<Text>();
  text.text = "idle";
  label.AddComponent<game::DebugScript>();
  label.AddComponent<game::RotateToPlayerDirection>();
  Frames(3);
  EXPECT_EQ(text.text, "idle");
  EXPECT_EQ(label.transform().rotation(), IdentityRotation());
}

}  // namespace
}  // namespace ll::test
