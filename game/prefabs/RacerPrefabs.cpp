/*
 * Builds the runner and the rivals from one recipe, so both collide and jump by the same rules.
 * SpawnRunner and SpawnRival each make a physical body, add their own script to it, copy the
 * tuning into that script, then hang sensor points and effects on the body as children. They
 * differ in speed, ray length, extra effects and how the distance meter gets its labels. The
 * script has to exist before the tuning and the parts, since both are written into its fields.
 */
#include "game/prefabs/RacerPrefabs.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/course/DistanceMeter.h"
#include "game/course/GameLayers.h"
#include "game/prefabs/EffectPrefabs.h"
#include "game/prefabs/RivalLabelPrefabs.h"
#include "game/prefabs/RunnerMarkerPrefabs.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {
namespace {

// The names rivals race under; each rival draws one at the start of a level.
const std::vector<std::string> kRivalDisplayNames = {
    "Ledge Lord",  "Captain Hop", "Wall-E Runner", "Sir Vaults-a-Lot", "Zippy",     "Parkour Pete", "Roof Rat",
    "Dash Dynamo", "Bouncy Bea",  "Slide Vader",   "Gap Jumper",       "Flip Flop", "Turbo Toes",   "Skyline Sam",
};

// No friction against walls or floors: forward running is a direct step, and a racer pushed
// into a side wall must slide along it rather than stick.
std::shared_ptr<PhysicMaterial> SlipperyRacerMaterial() {
  // Built on the first call and shared by every racer after that, so changing it through one
  // collider changes them all. Minimum takes the lower friction of the two touching surfaces:
  // against a wall of 0.6 the result is 0, where an average would still leave 0.3 to hold the
  // racer.
  static const auto material = std::make_shared<PhysicMaterial>(PhysicMaterial{
      .dynamicFriction = 0.0f,
      .staticFriction = 0.0f,
      .bounciness = 0.0f,
      .frictionCombine = PhysicMaterialCombine::Minimum,
  });
  return material;
}

// Makes the part of a racer that physics sees; the caller adds the script. The position is the
// capsule's centre, not the feet, so it must lie half a capsule height above the floor.
GameObject& MakeRacerBody(Scene& scene, Transform& container, Vector3 position, const std::string& name,
                          const char* tag, const RacerTuning& tuning) {
  GameObject& racer = scene.CreateGameObject(name, &container);
  racer.setTag(tag);
  racer.setLayer(kRacerLayer);
  // A world position, set after parenting, unlike the sensors' local ones.
  racer.transform().setPosition(position);
  CapsuleCollider& capsule = racer.AddComponent<CapsuleCollider>();
  capsule.radius = tuning.capsuleRadius;
  capsule.height = tuning.capsuleHeight;
  capsule.sharedMaterial = SlipperyRacerMaterial();
  Rigidbody& body = racer.AddComponent<Rigidbody>();
  body.mass = tuning.mass;
  // Contacts and knocks cannot tip the capsule over; it would otherwise roll like any loose body.
  body.constraints = RigidbodyConstraints::FreezeRotation;
  return racer;
}

// Forward speed and ray length are parameters because the runner and the rivals read them from
// different tuning fields; the remaining values are common to both.
void ApplyTuning(Racer& racer, const RacerTuning& tuning, float forwardMoveSpeed, float rayLength) {
  racer.forwardMoveSpeed = forwardMoveSpeed;
  racer.upMoveSpeed = tuning.upMoveSpeed;
  racer.raycastMaxDistance = rayLength;
  racer.environment = kEnvironmentMask;
  racer.jumpStrength = tuning.jumpStrength;
  racer.obstaclesJumpStrength = tuning.obstaclesJumpStrength;
  racer.rotationSmoothing = tuning.rotationSmoothing;
}

// An empty child that marks where a ray starts. As a child it moves and turns with the racer, so
// the local offset holds through the whole race.
GameObject& MakeSensor(Scene& scene, GameObject& racer, const char* name, Vector3 local) {
  GameObject& sensor = scene.CreateGameObject(name, &racer.transform());
  sensor.transform().setLocalPosition(local);
  return sensor;
}

// What every racer carries: the upper sensor point and the take-off and landing dust.
void AddSharedParts(Scene& scene, GameObject& racer, Racer& script, const RacerTuning& tuning) {
  script.raycastPositionTop = MakeSensor(scene, racer, "RaycastTop", tuning.upperSensor);
  // Half the capsule's height below its centre, so the dust appears at ground level. A height of
  // 1.6, for example, gives y = -0.8. The offset follows the tuning when the height changes.
  const Vector3 feet{0.0f, -tuning.capsuleHeight * 0.5f, 0.0f};
  script.jumpPuff = SpawnEffect(scene, racer.transform(), "JumpPuff", EffectKind::Dust, feet);
  script.landPuff = SpawnEffect(scene, racer.transform(), "LandPuff", EffectKind::Dust, feet);
}

}  // namespace

PlayerScript& SpawnRunner(Scene& scene, Transform& container, Vector3 position, const RacerTuning& tuning) {
  Scene::BuildScope build(scene);  // fields first, then Awake
  GameObject& racer = MakeRacerBody(scene, container, position, "Player", "Player", tuning);
  PlayerScript& runner = racer.AddComponent<PlayerScript>();
  ApplyTuning(runner, tuning, tuning.forwardMoveSpeed, tuning.raycastMaxDistance);
  runner.strafeSpeed = tuning.strafeSpeed;
  // The same lowerSensor offset serves the rivals' forward sensor, so changing it moves both.
  runner.raycastPositionBottom = MakeSensor(scene, racer, "RaycastBottom", tuning.lowerSensor);
  AddSharedParts(scene, racer, runner, tuning);
  // Effect offsets are local to the racer, with +Z ahead: these lines sit 1.5 units in front,
  // while the speed trail further down starts 0.2 behind.
  runner.speedEffect = SpawnEffect(scene, racer.transform(), "SpeedLines", EffectKind::SpeedLines, {0, 0.2f, 1.5f});
  runner.speedUpEffect = SpawnEffect(scene, racer.transform(), "SpeedUp", EffectKind::SpeedUpBurst, {});
  runner.confettiEffect = SpawnEffect(scene, racer.transform(), "Confetti", EffectKind::Confetti, {0, 1.0f, 0});
  // Five units up, so the pieces have room to drop past the runner; the other confetti starts just
  // 1 unit above the centre.
  runner.fallingConfetti =
      SpawnEffect(scene, racer.transform(), "FallingConfetti", EffectKind::FallingConfetti, {0, 5.0f, 1.0f});
  runner.trailEffect = SpawnSpeedTrail(scene, racer.transform(), {0, -0.2f, -0.2f});
  racer.AddComponent<DistanceMeter>();  // its position label is the race screen's, handed over later
  SpawnRunnerMarker(scene, racer, tuning);
  return runner;
}

// The given name is the scene object's, such as "Rival 1"; the one the rival races under comes
// from the list handed to its meter.
Enemy& SpawnRival(Scene& scene, Transform& container, Vector3 position, const std::string& name,
                  const RacerTuning& tuning) {
  Scene::BuildScope build(scene);  // fields first, then Awake
  GameObject& racer = MakeRacerBody(scene, container, position, name, "Enemy", tuning);
  Enemy& rival = racer.AddComponent<Enemy>();
  // The rivals' own speed and ray length, so they can be balanced without touching the runner.
  ApplyTuning(rival, tuning, tuning.rivalForwardMoveSpeed, tuning.rivalRaycastMaxDistance);
  rival.smoothTranslation = tuning.smoothTranslation;
  rival.forwarRaycastPosition = MakeSensor(scene, racer, "RaycastForward", tuning.lowerSensor);
  AddSharedParts(scene, racer, rival, tuning);
  DistanceMeter& meter = racer.AddComponent<DistanceMeter>();
  meter.playerNames = kRivalDisplayNames;
  const RivalLabelParts label = SpawnRivalLabel(scene, racer);  // over its head, on screen
  // The label's two texts go to the meter here, because a rival carries its own label, while the
  // runner's is part of the race screen.
  meter.playerName = label.name;
  meter.playerPos = label.rank;
  return rival;
}

}  // namespace ll::game
