/*
 * Checks how particles under a canvas turn into screen sprites: which canvas they belong to, where
 * they land, how large they are and which are left out. The fixture sets up a scene with one
 * canvas. Tests that look at sprites hang an emitter from it, load hand-made particles and pass
 * them through ip::Collect with the fixture's canvas and scratch buffer. The sprites are then
 * compared by index, in the order the particles were set.
 */
#include "engine/render/InterfaceParticles.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

namespace ip = interfaceparticles;

// A portrait canvas at half the reference size, so sizes on screen are half those of the canvas.
class InterfaceParticlesTest : public SceneFixture {
 protected:
  InterfaceParticlesTest() {
    Screen::SetResolution(540, 960);
    GameObject& root = scene->CreateGameObject("Interface");
    root.AddComponent<RectTransform>();
    canvas = &root.AddComponent<Canvas>();
  }

  ParticleSystem& Emitter(Transform* parent,
                          ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::World) {
    GameObject& object = scene->CreateGameObject("Emitter", parent);
    auto& system = object.AddComponent<ParticleSystem>();
    // Playing on awake is off so that the particles a test sees are the ones it passed to
    // SetParticles.
    system.main().playOnAwake = false;
    system.main().simulationSpace = space;
    return system;
  }
  static Particle At(Vector3 position, float size = 70.0f, Color32 color = {255, 214, 64, 255}) {
    Particle p;
    p.position = position;
    p.startSize = size;
    p.startColor = color;
    // A full remaining lifetime means that a particle missing from the sprites was not dropped for
    // its age.
    p.remainingLifetime = p.startLifetime = 5.0f;
    return p;
  }
  std::vector<ip::Sprite> Sprites(const ParticleSystem& system) {
    std::vector<ip::Sprite> sprites;
    ip::Collect(system, *canvas, scratch, sprites);
    return sprites;
  }

  Canvas* canvas = nullptr;
  std::vector<Particle> scratch;
};

TEST_F(InterfaceParticlesTest, OnlyParticlesOnOrUnderACanvasBelongToTheInterface) {
  // The panel has no canvas of its own, so the second lookup has to climb past it to the one
  // above. An emitter without a parent has nothing to climb to and gives null.
  Transform& interface = canvas->transform();
  GameObject& panel = scene->CreateGameObject("Panel", &interface);
  panel.AddComponent<RectTransform>();
  EXPECT_EQ(ip::CanvasOf(Emitter(&interface)), canvas);
  EXPECT_EQ(ip::CanvasOf(Emitter(&panel.transform())), canvas) << "two levels down";
  EXPECT_EQ(ip::CanvasOf(Emitter(nullptr)), nullptr) << "a world effect";
}

TEST_F(InterfaceParticlesTest, ParticlesAreScreenPixelsSizedLikeTheCanvasAroundThem) {
  ParticleSystem& coins = Emitter(&canvas->transform());
  coins.SetParticles(std::vector<Particle>{At({270.0f, 480.0f, 0.0f}), At({30.0f, 900.0f, 0.0f}, 40.0f)});
  const std::vector<ip::Sprite> sprites = Sprites(coins);
  ASSERT_EQ(sprites.size(), 2u);
  // Positions in world space are already pixels and come through unchanged; only sizes take the
  // canvas scale of one half, so 70 becomes 35 and 40 becomes 20.
  EXPECT_EQ(sprites[0].centre, Vector2(270.0f, 480.0f));
  EXPECT_FLOAT_EQ(sprites[0].size, 35.0f);
  EXPECT_EQ(sprites[1].centre, Vector2(30.0f, 900.0f));
  EXPECT_FLOAT_EQ(sprites[1].size, 20.0f);
  EXPECT_NEAR(sprites[0].color.g, 214.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(sprites[0].color.a, 1.0f);
}

TEST_F(InterfaceParticlesTest, ParticlesSimulatedLocallyFollowTheirEmitter) {
  ParticleSystem& coins = Emitter(&canvas->transform(), ParticleSystemSimulationSpace::Local);
  coins.transform().setPosition({270.0f, 480.0f, 0.0f});
  coins.SetParticles(std::vector<Particle>{At({10.0f, -20.0f, 0.0f})});
  const std::vector<ip::Sprite> sprites = Sprites(coins);
  ASSERT_EQ(sprites.size(), 1u);
  // The offset is added to the emitter's position without the canvas scale: 270 + 10 = 280 and 480
  // - 20 = 460. Halving it as sizes are halved would give 275 and 470.
  EXPECT_EQ(sprites[0].centre, Vector2(280.0f, 460.0f));
}

TEST_F(InterfaceParticlesTest, ArrivedCoinsAndParticlesOfNoSizeAreNotDrawn) {
  ParticleSystem& coins = Emitter(&canvas->transform());
  coins.SetParticles(std::vector<Particle>{
      At({1.0f, 1.0f, 0.0f}, 70.0f, {0, 0, 0, 0}),  // what the coin flight leaves on arrival
      At({2.0f, 2.0f, 0.0f}, 0.0f),
      At({3.0f, 3.0f, 0.0f}, 70.0f, {255, 255, 255, 1}),
  });
  const std::vector<ip::Sprite> sprites = Sprites(coins);
  // Only the third particle is left: the first has zero alpha and the second zero size. An alpha
  // of 1 out of 255 is still drawn, so the cut is at exactly zero.
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].centre, Vector2(3.0f, 3.0f));
}

}  // namespace
}  // namespace ll::test
