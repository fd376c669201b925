/*
 * Checks the camera's view and projection matrices, its fallback for bad lens values, and how the
 * main camera and light are chosen. World points go through ViewMatrix, and through
 * ProjectionMatrix for depth, and are compared with GL's conventions. World forward is +Z while
 * the eye looks down -Z, so the view has to flip that axis without mirroring left and right.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

class CameraTest : public SceneFixture {
 protected:
  Camera& AddCamera(const char* name, Vector3 position, Quaternion rotation = IdentityRotation()) {
    GameObject& object = scene->CreateGameObject(name);
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    return object.AddComponent<Camera>();
  }

  // The w of 1 makes the point take the camera's translation as well as its rotation.
  static Vector3 ToEye(const Camera& camera, Vector3 world) {
    return Vector3(camera.ViewMatrix() * Vector4(world, 1.0f));
  }
};

TEST_F(CameraTest, ViewPutsTheCourseWhereThePlayerExpectsIt) {
  // The course is +X right, +Y up, +Z ahead; GL's eye has the same right and up, looks down -Z.
  struct Case {
    const char* what;
    Quaternion rotation;
    Vector3 world;  // offset from the camera
    Vector3 eye;
  };
  const Case cases[] = {
      {"ahead", IdentityRotation(), {0, 0, 5}, {0, 0, -5}},
      {"right stays right", IdentityRotation(), {2, 0, 0}, {2, 0, 0}},
      {"up stays up", IdentityRotation(), {0, 3, 0}, {0, 3, 0}},
      {"turned right, the course's +X is ahead", AngleAxis(90.0f, kUp), {4, 0, 0}, {0, 0, -4}},
      {"pitched down, the ground below is ahead", AngleAxis(90.0f, kRight), {0, -2, 0}, {0, 0, -2}},
  };
  // Away from the world origin, so a view matrix that left out the camera's position would fail
  // even the unrotated cases.
  const Vector3 origin{1.0f, 2.0f, -3.0f};
  for (const Case& c : cases) {
    Camera& camera = AddCamera(c.what, origin, c.rotation);
    const Vector3 eye = ToEye(camera, origin + c.world);
    EXPECT_NEAR(eye.x, c.eye.x, 1e-4f) << c.what;
    EXPECT_NEAR(eye.y, c.eye.y, 1e-4f) << c.what;
    EXPECT_NEAR(eye.z, c.eye.z, 1e-4f) << c.what;
  }
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheDepthRange) {
  Camera& camera = AddCamera("cam", {0, 0, 0});
  camera.nearClip = 0.5f;
  camera.farClip = 200.0f;
  // The argument is width over height, here a portrait 0.5625; it does not affect depth.
  const glm::mat4 viewProjection = camera.ProjectionMatrix(540.0f / 960.0f) * camera.ViewMatrix();
  // The camera sits unrotated at the origin, so z is the distance ahead; dividing by w gives
  // normalized depth, -1 at the near plane and 1 at the far one.
  auto depth = [&](float z) {
    const Vector4 clip = viewProjection * Vector4(0.0f, 0.0f, z, 1.0f);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(depth(0.5f), -1.0f, 1e-4f);
  EXPECT_NEAR(depth(200.0f), 1.0f, 1e-4f);
}

TEST_F(CameraTest, UnusableLensFallsBackToTheDefaultAndLogsOnce) {
  Camera& good = AddCamera("good", {0, 0, 0});
  Camera& bad = AddCamera("bad", {0, 0, 0});
  // Each row is field of view, near, far, with one fault apiece: near of zero, far closer than
  // near, no angle, and an angle past 180 degrees.
  const float broken[][3] = {{60.0f, 0.0f, 100.0f}, {60.0f, 5.0f, 1.0f}, {0.0f, 0.3f, 100.0f}, {200.0f, 0.3f, 100.0f}};
  for (const auto& lens : broken) {
    bad.fieldOfView = lens[0];
    bad.nearClip = lens[1];
    bad.farClip = lens[2];
    // good keeps its initial lens, so its matrix is the default that bad must fall back to.
    const glm::mat4 fallback = bad.ProjectionMatrix(0.5f), expected = good.ProjectionMatrix(0.5f);
    for (int column = 0; column < 4; ++column) {
      for (int row = 0; row < 4; ++row)
        EXPECT_NEAR(fallback[column][row], expected[column][row], 1e-5f) << lens[0] << " " << lens[1];
    }
  }
  // Four broken lenses in a row on one camera still give a single line, so a bad lens does not
  // flood the log every frame.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  // rfind with position 0 matches only at the start, so this tests the prefix and leaves the rest
  // of the message free.
  EXPECT_EQ(log.lines()[0].text.rfind("Camera 'bad' has an unusable lens", 0), 0u) << log.lines()[0].text;
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& inactive = AddCamera("inactive", {0, 0, 0});
  Camera& disabled = AddCamera("disabled", {0, 0, 0});
  Camera& live = AddCamera("live", {0, 0, 0});
  AddCamera("later", {0, 0, 0});
  inactive.gameObject().SetActive(false);
  disabled.setEnabled(false);
  // Two cameras created earlier are passed over, one for its inactive object and one for being
  // disabled itself.
  EXPECT_EQ(Camera::main(), &live);
  live.setEnabled(false);
  EXPECT_EQ(Camera::main()->gameObject().name(), "later");
}

TEST_F(CameraTest, LightShinesAlongItsForward) {
  GameObject& sun = scene->CreateGameObject("sun");
  // Forward is +Z when unrotated; 90 degrees about +X swings it to -Y.
  sun.transform().setRotation(AngleAxis(90.0f, kRight));
  auto& light = sun.AddComponent<Light>();
  EXPECT_NEAR(light.direction().y, -1.0f, 1e-5f) << "pitched down 90 degrees, it shines straight down";
  EXPECT_EQ(Light::main(), &light);
  sun.SetActive(false);
  EXPECT_EQ(Light::main(), nullptr);
}

}  // namespace
}  // namespace ll::test
