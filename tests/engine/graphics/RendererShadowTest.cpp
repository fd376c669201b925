#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/host/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Screen.h"
#include "game/BuildList.h"
#include "tests/app/SystemLibrariesAtWork.h"

namespace ll::test {
namespace {

constexpr int kEightRacerLevel = 6;  // build index

// Draws the start of a real race (eight racers on the course, under the race interface) with and
// without shadows through SDL's offscreen driver. The lit shader is built in variants with and without
// the shadow look-up, picked each frame from the settings: the shadowed frame must be darker
// where the racers' shadows fall and nowhere lighter.
class RendererShadowTest : public ::testing::Test {
 protected:
  // First in, last out: the driver is loaded and unloaded within the fixture's life.
  const SystemLibrariesAtWork driverAtWork_;
  Engine engine;  // its screen and saved progress are the test's own
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    window_ = SdlWindow::Create({.vsync = false}, error);
    if (!window_) GTEST_SKIP() << "no GL ES context on this machine: " << error;
    width_ = window_->drawableWidth();
    height_ = window_->drawableHeight();
    Screen::SetResolution(width_, height_);
  }
  void TearDown() override { window_.reset(); }

  std::vector<unsigned char> Draw(Renderer& renderer) {
    renderer.Render(width_, height_, 1.0f);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  std::unique_ptr<SdlWindow> window_;
  int width_ = 0, height_ = 0;
};

TEST_F(RendererShadowTest, ShadowsDarkenWhatTheyFallOnAndTurnOffWithTheSetting) {
  Renderer renderer;
  ASSERT_TRUE(renderer.Initialize()) << "the plain lit shader builds";
  game::InstallBuildList(engine.sceneManager());
  ASSERT_TRUE(engine.sceneManager().LoadNow(kEightRacerLevel));
  engine.Tick(1.0f / 60.0f);

  const std::vector<unsigned char> shadowed = Draw(renderer);
  renderer.settings().shadows = false;
  const std::vector<unsigned char> plain = Draw(renderer);
  renderer.settings().shadows = true;
  const std::vector<unsigned char> shadowedAgain = Draw(renderer);

  constexpr int kClearlyDarker = 20;  // of 255, summed over red, green and blue
  int darker = 0, lighter = 0;
  for (std::size_t i = 0; i < plain.size(); i += 4) {
    const int difference = (plain[i] + plain[i + 1] + plain[i + 2]) - (shadowed[i] + shadowed[i + 1] + shadowed[i + 2]);
    if (difference > kClearlyDarker) ++darker;
    if (difference < -3) ++lighter;
  }
  const int pixels = width_ * height_;
  EXPECT_GT(darker, pixels / 200) << "the racers and platforms throw shadows on the floor";
  EXPECT_LT(darker, pixels / 4) << "most of the course is in the sun";
  EXPECT_EQ(lighter, 0) << "a shadow only darkens";
  EXPECT_EQ(shadowedAgain, shadowed) << "turning shadows back on draws the same frame";
}

// A shadow falls straight down here, onto a floor ahead of the camera. A box beside the screen
// lies in the sun's box but its shadow can reach nothing that is seen: it is left out of the map.
TEST_F(RendererShadowTest, OnlyCastersWhoseShadowsCanFallOnWhatIsSeenAreDrawnIntoTheMap) {
  Renderer renderer;
  ASSERT_TRUE(renderer.Initialize());
  Scene& scene = engine.sceneManager().ResetToEmptyScene("shadows");
  GameObject& camera = scene.CreateGameObject("Camera");
  camera.transform().setPosition({0.0f, 5.0f, -10.0f});
  camera.transform().setRotation(AngleAxis(20.0f, kRight));
  camera.AddComponent<Camera>();
  scene.CreateGameObject("Sun").AddComponent<Light>().transform().setRotation(AngleAxis(90.0f, kRight));
  auto box = [&scene](const char* name, Vector3 position, Vector3 size) {
    GameObject& object = scene.CreateGameObject(name);
    object.transform().setPosition(position);
    object.transform().setLocalScale(size);
    object.AddComponent<MeshRenderer>();
  };
  box("Floor", {0.0f, 0.0f, 10.0f}, {20.0f, 1.0f, 40.0f});
  box("Over the floor", {0.0f, 3.0f, 10.0f}, {1.0f, 1.0f, 1.0f});
  engine.Tick(1.0f / 60.0f);
  Draw(renderer);
  EXPECT_EQ(renderer.lastFrame().shadowCasters, 2);

  box("Beside the screen", {25.0f, 3.0f, 10.0f}, {1.0f, 1.0f, 1.0f});
  engine.Tick(1.0f / 60.0f);
  Draw(renderer);
  EXPECT_EQ(renderer.lastFrame().shadowCasters, 2) << "its shadow would fall beside the floor, out of sight";

  box("Over the floor's edge", {9.0f, 3.0f, 10.0f}, {1.0f, 1.0f, 1.0f});
  engine.Tick(1.0f / 60.0f);
  Draw(renderer);
  EXPECT_EQ(renderer.lastFrame().shadowCasters, 3);
}

// The lit shader's variants are built when a frame first draws with them: a plain and a
// patterned box, in the sun and then with shadows off, each drawn in its own colour.
TEST_F(RendererShadowTest, EachLitVariantIsBuiltAndDrawnWhenAFrameFirstNeedsIt) {
  LogCapture log;
  Renderer renderer;
  ASSERT_TRUE(renderer.Initialize());
  Scene& scene = engine.sceneManager().ResetToEmptyScene("variants");
  GameObject& camera = scene.CreateGameObject("Camera");
  camera.transform().setPosition({0.0f, 0.0f, -6.0f});
  camera.AddComponent<Camera>();
  scene.CreateGameObject("Sun").AddComponent<Light>().transform().setRotation(AngleAxis(30.0f, kRight));
  auto box = [&scene](const char* name, float x, Color color, TextureKind pattern) {
    GameObject& object = scene.CreateGameObject(name);
    object.transform().setPosition({x, 0.0f, 0.0f});
    MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
    mesh.material.color = color;
    mesh.material.texture = pattern;
  };
  box("Plain", -1.5f, {1.0f, 0.0f, 0.0f, 1.0f}, TextureKind::None);
  box("Patterned", 1.5f, {0.0f, 1.0f, 0.0f, 1.0f}, TextureKind::Checker);
  engine.Tick(1.0f / 60.0f);

  // Red and green stand out from the sky's blues and whites.
  auto reddishAndGreenish = [&](const std::vector<unsigned char>& pixels) {
    int red = 0, green = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      if (r > 60 && r > 2 * g && r > 2 * b) ++red;
      if (g > 60 && g > 2 * r && g > 2 * b) ++green;
    }
    return std::pair{red, green};
  };
  const int somePixels = width_ * height_ / 100;
  for (bool shadows : {true, false}) {
    renderer.settings().shadows = shadows;
    const auto [red, green] = reddishAndGreenish(Draw(renderer));
    EXPECT_GT(red, somePixels) << "the plain box, shadows " << shadows;
    EXPECT_GT(green, somePixels) << "the patterned box, shadows " << shadows;
  }
  for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace ll::test
