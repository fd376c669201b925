#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawPose.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/characters/CharacterRoster.h"
#include "game/course/GameLayers.h"
#include "game/runner/RunnerMarker.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

// Visits the root, then each child's whole subtree, so a parent comes before its children.
void ForEachObject(GameObject& root, const std::function<void(GameObject&)>& visit) {
  visit(root);
  for (Transform* child : root.transform().children()) ForEachObject(child->gameObject(), visit);
}

// Straight-line distance between the red, green and blue parts, with alpha left out: a difference
// of 0.3 in one channel alone gives 0.3.
float ColourDistance(Color a, Color b) { return glm::distance(Vector3{a.r, a.g, a.b}, Vector3{b.r, b.g, b.b}); }

class RunnerMarkerTest : public RaceFixture {
 protected:
  RunnerMarkerTest() { DrawFrames(); }  // the marker is laid out only for drawn frames
  game::RunnerMarker& marker() { return *runner().GetComponentInChildren<game::RunnerMarker>(); }
  Vector3 Drawn(const Transform& t) { return DrawPosition(t, engine->interpolationAlpha()); }
  // The top of the runner's figure: its face, a sphere, at its drawn place.
  float HeadTop() {
    const Transform* face = runner().playerBody->transform().Find("Face");
    return Drawn(*face).y + 0.5f * face->lossyScale().y;
  }
  // Steers one way then the other, so the runner turns as it runs.
  void RunWeaving(int frames) {
    for (int i = 0; i < frames; ++i, ++weaved_) {
      input->SetStick(weaved_ / 40 % 2 == 0 ? 1.0f : -1.0f, 0.0f);
      Frame(weaved_ % 3 == 0 ? 1.0f / 45.0f : 1.0f / 75.0f);
    }
  }
  // A new engine (its clocks, physics step and random sequence from the start) with an empty scene.
  void FreshEngine() {
    race = {};
    engine.reset();
    engine = std::make_unique<Engine>();
    scene = &engine->sceneManager().ResetToEmptyScene("test");
    course = game::CourseBuilder(*scene);
    input = &engine->GetOrAddSystem<InputSystem>().AddBackend<ScriptedInput>();
    weaved_ = 0;
  }

 private:
  int weaved_ = 0;  // frames run so far, for the steering and the frame lengths
};

TEST_F(RunnerMarkerTest, ArrowBobsOverTheRunnersHeadFacingTheCamera) {
  Floor();
  Begin();
  StartRace();
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 150; ++frame) {
    RunWeaving(1);
    const Vector3 arrow = Drawn(marker().arrow->transform());
    const Vector3 body = Drawn(runner().transform());
    EXPECT_NEAR(arrow.x, body.x, 1e-3f) << frame;
    EXPECT_NEAR(arrow.z, body.z, 1e-3f) << frame;
    EXPECT_GT(arrow.y - 0.2f, HeadTop()) << frame;  // its point clears the head
    // Measured from the body, so a change in the runner's own height does not count as bobbing.
    lowest = std::min(lowest, arrow.y - body.y);
    highest = std::max(highest, arrow.y - body.y);
    // The dot product of two unit vectors is 1 when they point the same way, so the arrow lies
    // parallel to the camera's view.
    const Vector3 facing = marker().arrow->transform().forward();
    EXPECT_NEAR(glm::dot(facing, Camera::main()->transform().forward()), 1.0f, 1e-4f) << frame;
  }
  // The runner has to have covered ground, or following it would prove nothing.
  EXPECT_GT(runner().transform().position().z, 10.0f);
  // The arrow swings bobHeight up and down from arrowHeight, so the full range is twice that. The
  // tolerance allows for frames that miss the exact turning points.
  EXPECT_NEAR(highest - lowest, 2.0f * marker().bobHeight, 0.02f);  // a full bob, no more
  EXPECT_NEAR(0.5f * (highest + lowest), marker().arrowHeight, 0.01f);
}

TEST_F(RunnerMarkerTest, RingLiesRoundTheFeetWhereTheRunnerIsDrawn) {
  Floor();
  Begin();
  StartRace();
  for (int frame = 0; frame < 60; ++frame) {
    RunWeaving(1);
    const Vector3 body = Drawn(runner().transform());
    std::vector<Particle> dots(64);
    // GetParticles fills a buffer that already has its size and returns how many it wrote; the
    // vector is then cut to that number. The 64 must not be less than ringDots.
    dots.resize(static_cast<std::size_t>(marker().ring->GetParticles(dots)));
    ASSERT_EQ(static_cast<int>(dots.size()), marker().ringDots);
    for (const Particle& dot : dots) {
      const Vector3 at = marker().ring->transform().TransformPoint(dot.position);  // as the renderer draws it
      const Vector3 offset = at - body;
      EXPECT_NEAR(glm::length(Vector2{offset.x, offset.z}), marker().ringRadius, 1e-3f);
      // Just over the floor the runner stands on (its top at y = 0), clear of it by less than a dot.
      EXPECT_GT(at.y, 0.0f);
      EXPECT_LT(at.y, dot.startSize);
    }
  }
}

TEST_F(RunnerMarkerTest, NothingOfTheMarkerCanBeHitOrCastsAShadow) {
  Floor();
  Begin();
  GameObject& root = marker().gameObject();
  int meshes = 0;
  ForEachObject(root, [&](GameObject& object) {
    EXPECT_EQ(object.GetComponent<Collider>(), nullptr) << object.name();
    // A layer is a bit number and the mask a set of bits: layer 3 is tested as 1 << 3, which is 8.
    EXPECT_EQ(game::kEnvironmentMask & (1 << object.layer()), 0) << object.name();
    EXPECT_NE(object.layer(), game::kRacerLayer) << object.name();
    EXPECT_NE(object.layer(), game::kVolumeLayer) << object.name();
    if (const MeshRenderer* mesh = object.GetComponent<MeshRenderer>()) {
      ++meshes;
      EXPECT_FALSE(mesh->castShadows) << object.name();
    }
  });
  // Without a mesh found, the shadow check above would pass without having looked at anything.
  EXPECT_GT(meshes, 0);
  // A ray down through the arrow, of every layer, meets the runner's own body first.
  Physics::SyncTransforms();
  RaycastHit hit;
  // Starts one unit above the arrow, so a collider on the arrow would be hit before the runner.
  const Vector3 over = marker().arrow->transform().position() + Vector3{0.0f, 1.0f, 0.0f};
  ASSERT_TRUE(Physics::Raycast(over, -kUp, hit, 10.0f));
  EXPECT_EQ(&hit.collider->gameObject(), &runner().gameObject());
}

TEST_F(RunnerMarkerTest, TheRaceRunsTheSameWithOrWithoutTheMarker) {
  auto race = [&](bool withMarker) {
    FreshEngine();
    Floor();
    Begin({.rivalStarts = {{-2.0f, 0.8f, 2.0f}, {2.0f, 0.8f, 4.0f}}});
    // Destroy takes effect at the end of a frame, hence the Frame below. It runs in both races so
    // that they count the same frames.
    if (!withMarker) Object::Destroy(marker().gameObject());
    Frame();
    StartRace();
    RunWeaving(180);
    return std::vector<Vector3>{runner().transform().position(), rival(0).transform().position(),
                                rival(1).transform().position()};
  };
  const std::vector<Vector3> marked = race(true);
  const std::vector<Vector3> bare = race(false);
  EXPECT_GT(marked[0].z, 10.0f);
  // Compared exactly, with no tolerance: one extra draw by the marker from a shared random
  // sequence could already shift a rival.
  for (std::size_t i = 0; i < marked.size(); ++i) EXPECT_EQ(marked[i], bare[i]) << "racer " << i;
}

TEST_F(RunnerMarkerTest, MarkerWearsAColourNoCharacterWears) {
  Floor();
  Begin();
  int arms = 0;
  ForEachObject(marker().gameObject(), [&](GameObject& object) {
    const MeshRenderer* mesh = object.GetComponent<MeshRenderer>();
    // Leaves this object only; the walk goes on with the next one.
    if (!mesh || object.name() != "ArrowArm") return;
    ++arms;
    for (const game::CharacterInfo& character : game::Characters()) {
      for (const Color worn : {character.outfit, character.trim, character.skin}) {
        EXPECT_GT(ColourDistance(mesh->material.color, worn), 0.3f) << character.modelName;
      }
    }
  });
  EXPECT_EQ(arms, 2);
}

}  // namespace
}  // namespace ll::test
