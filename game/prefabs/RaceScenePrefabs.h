#pragma once
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Scene.h"
#include "game/prefabs/RacerTuning.h"

namespace ll::game {

class CameraControls;
class Enemy;
class GameManager;
class PlayerScript;
class SoundManager;

// The sound manager with its five sources: menu music, race music, end track, click, boost.
SoundManager& SpawnSoundManager(Scene& scene);

// The designers' values of the race camera, in one place. On a 540 × 960 portrait screen the
// runner runs in the lower third of the picture (a little higher while the follow trails it at
// speed) and the course shows well past 20 units ahead, seen from high enough that the rivals
// behind the runner fall below it in the picture; one on the stretch between the camera and
// the runner fades out of the way.
struct FollowCameraStyle {
  Vector3 offset{0.0f, 6.5f, -7.5f};  // units, camera minus the runner's centre; kept by the follow
  float pitchDegrees = 26.0f;         // down from level, looking along the course (+Z)
  float fieldOfView = 55.0f;          // degrees, vertical
  float fadedRivalOpacity = 0.25f;    // 0..1, a rival between the camera and the runner
  float rivalFadeSeconds = 0.15f;     // s, from solid to faded and back
  // A rival this near the lens would fill the picture even faded: it is not drawn at all.
  float largestRivalShare = 0.25f;           // 0..1 of the picture a rival's figure may cover
  float rivalShareFade = 0.1f;               // of the picture, below that, over which it fades out
  Vector3 rivalFigure{0.55f, 0.85f, 0.55f};  // units about a rival's centre its figure fills, arms out
  // While the runner falls off the course the camera sinks this far below its riding height
  // (7.3 units over the course's top) and no farther.
  float lowestOverCourse = 5.5f;  // units over the top of the course the runner fell from
};

inline constexpr FollowCameraStyle kFollowCameraStyle{};

// The level camera behind and above the runner, with its follow spring, the hold that keeps it
// up at the course through a fall, the "End Game" swing and the fade of rivals in the way.
CameraControls& SpawnFollowCamera(Scene& scene, PlayerScript& runner,
                                  const FollowCameraStyle& style = kFollowCameraStyle);

// Everything a race needs around a course: the racers' container with the runner and the
// rivals, the race manager with the seventeen character models, the camera and the sounds.
struct RaceSetup {
  Vector3 runnerStart{0.0f, 0.8f, 0.0f};  // feet on a floor at y = 0
  std::vector<Vector3> rivalStarts;       // one rival per entry
  float lightAmount = 1.0f;
  RacerTuning tuning = kRacerTuning;
};

struct RaceObjects {
  Ref<GameManager> manager;
  Ref<PlayerScript> runner;
  std::vector<Ref<Enemy>> rivals;
  Ref<CameraControls> camera;
  Ref<SoundManager> sound;
  Ref<GameObject> racers;  // the container
};

RaceObjects SpawnRace(Scene& scene, const RaceSetup& setup);

}  // namespace ll::game
