/*
 * Assembles a playable race by creating objects in the scene and handing them to each other as
 * references. SpawnRace drives the rest: it sets gravity, then makes the sound manager, the
 * racers, the race manager and finally the camera, which needs a finished runner to aim from. The
 * references it gathers go back to the caller in RaceObjects.
 */
#include "game/prefabs/RaceScenePrefabs.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/audio/SoundBank.h"
#include "game/audio/SoundManager.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/CharacterRoster.h"
#include "game/prefabs/RacerPrefabs.h"
#include "game/race/CameraControls.h"
#include "game/race/CameraFallHold.h"
#include "game/race/CameraOcclusionFade.h"
#include "game/race/CameraSwing.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {
namespace {

// One row per audio source. The clip is a pointer to a SoundBank member rather than a clip, so the
// table can be constexpr while the sound itself is looked up at spawn time.
struct SourceSettings {
  const char* name;
  std::shared_ptr<AudioClip> SoundBank::*clip;
  bool loop;
  float volume;      // the end track starts silent: its fade-in is what the player hears
  AudioGroup group;  // the player's music switch turns the music group, the sounds switch the effects
};

// Row order becomes the order of manager.audioSource: MenuMusic is entry 0 and Boost entry 4.
// Inserting or moving a row renumbers those after it.
constexpr SourceSettings kSources[] = {
    {"MenuMusic", &SoundBank::menuMusic, true, 0.6f, AudioGroup::Music},
    {"RaceMusic", &SoundBank::raceMusic, true, 0.6f, AudioGroup::Music},
    {"EndTrack", &SoundBank::endTrack, true, 0.0f, AudioGroup::Music},
    {"Click", &SoundBank::click, false, 0.8f, AudioGroup::Effects},
    {"Boost", &SoundBank::boost, false, 0.7f, AudioGroup::Effects},
};

}  // namespace

SoundManager& SpawnSoundManager(Scene& scene) {
  Scene::BuildScope build(scene);  // fields first, then Awake
  GameObject& object = scene.CreateGameObject("SoundManager");
  SoundManager& manager = object.AddComponent<SoundManager>();
  const SoundBank& bank = SoundBank::Get();
  for (const SourceSettings& s : kSources) {
    GameObject& child = scene.CreateGameObject(s.name, &object.transform());
    AudioSource& source = child.AddComponent<AudioSource>();
    // Otherwise the menu, race and end tracks would all start together with the scene.
    source.playOnAwake = false;
    source.loop = s.loop;
    source.setClip(bank.*(s.clip));
    source.setVolume(s.volume);
    source.group = s.group;
    manager.audioSource.push_back(source);
  }
  return manager;
}

// Opens no build scope of its own; within SpawnRace the caller's scope covers it. The runner must
// already stand at its start, because the camera is placed relative to it.
CameraControls& SpawnFollowCamera(Scene& scene, PlayerScript& runner, const FollowCameraStyle& style) {
  GameObject& object = scene.CreateGameObject("Main Camera");
  // With the default style and a runner at (0, 0.8, 0), the camera starts at (0, 7.3, -7.5).
  object.transform().setPosition(runner.transform().position() + style.offset);
  // Looking down the course, tilted toward the runner.
  object.transform().setRotation(AngleAxis(style.pitchDegrees, kRight));
  object.AddComponent<Camera>().fieldOfView = style.fieldOfView;
  Animator& animator = object.AddComponent<Animator>();
  animator.setRuntimeAnimatorController(CameraAnimatorController());
  CameraFallHold& hold = object.AddComponent<CameraFallHold>();  // before the follow: it sets this step's target
  hold.lowestOverCourse = style.lowestOverCourse;
  CameraControls& camera = object.AddComponent<CameraControls>();
  camera.player = runner;
  // Filled in late because the hold is added before the follow it points to exists.
  hold.follow = camera;
  CameraSwing& swing = object.AddComponent<CameraSwing>();  // after the follow: it turns the follow's offset
  swing.follow = camera;
  swing.animator = animator;
  CameraOcclusionFade& fade = object.AddComponent<CameraOcclusionFade>();  // after both: the camera has moved
  fade.runner = runner;
  fade.fadedOpacity = style.fadedRivalOpacity;
  fade.fadeSeconds = style.rivalFadeSeconds;
  fade.largestViewShare = style.largestRivalShare;
  fade.viewShareFade = style.rivalShareFade;
  fade.figureHalfExtents = style.rivalFigure;
  return camera;
}

RaceObjects SpawnRace(Scene& scene, const RaceSetup& setup) {
  Scene::BuildScope build(scene);  // fields first, then Awake
  // Negated, so a positive kLevelGravity pulls down.
  scene.GetOrAddSystem<PhysicsWorld>().setGravity({0.0f, -kLevelGravity, 0.0f});
  RaceObjects race;
  race.sound = SpawnSoundManager(scene);
  GameObject& racers = scene.CreateGameObject("Racers");
  race.racers = racers;
  race.runner = SpawnRunner(scene, racers.transform(), setup.runnerStart, setup.tuning);
  // Rivals are named from 1, so index 0 becomes "Rival 1", and race.rivals keeps the order of
  // rivalStarts. An empty list gives a race with the runner alone.
  for (std::size_t i = 0; i < setup.rivalStarts.size(); ++i) {
    race.rivals.push_back(
        SpawnRival(scene, racers.transform(), setup.rivalStarts[i], "Rival " + std::to_string(i + 1), setup.tuning));
  }
  GameObject& managerObject = scene.CreateGameObject("GameManager");
  GameManager& manager = managerObject.AddComponent<GameManager>();
  manager.allPlayersTransform = racers;
  manager.availableModels = CharacterModels();
  manager.lightAmount = setup.lightAmount;
  race.manager = manager;
  race.camera = SpawnFollowCamera(scene, *race.runner);
  return race;
}

}  // namespace ll::game
