#pragma once
#include <deque>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Random.h"

namespace ll {
class FloatingJoystick;
}

namespace ll::game {

class Enemy;
class PlayerScript;

// How well a player steers: the expert sees the course at once and takes every booster; an
// attentive new player reacts a quarter of a second late, settles near rather than on the
// middle of a surface and keeps to its line past the boosters beside it. Both see a wall block
// on their line and take the lane beside it.
struct PilotSkill {
  float reactionSeconds = 0.0f;  // s from reading the course to the stick following it
  bool takesBoosters = true;     // steers over boosters and side boosters off its line
  float aimError = 0.0f;         // units: how far off its chosen line a new line may settle
  bool findsOpenLanes = true;    // steers past a wall block through the lane left open beside it
  float sightDistance = 0.0f;    // units from the camera it sees; 0: it reads the whole course, seen or not
  float edgeError = 0.0f;        // units: how far off it judges where a surface's middle is, drawn once a race
  float learnsFromFalls = 1.0f;  // share of its misjudgements kept after each fall: below 1 it learns
  float carefulness = 0.0f;      // 0..1: how much more or less than the others one player misjudges, drawn a race
  bool avoidsRivals = false;     // steers around a rival standing in its way
  // Its misjudgements come from a generator of its own, seeded from the race's seed, so the
  // rivals' random choices are the same whether it plays or not.
  bool drawsPrivately = false;

  static PilotSkill Expert() { return {}; }
  static PilotSkill Casual() { return {.reactionSeconds = 0.25f, .takesBoosters = false, .aimError = 0.6f}; }
  // A player new to the game: it sees only what the camera shows, reacts late and misjudges edges;
  // some new players misjudge more than others, and each fall makes one more careful.
  static PilotSkill Novice() {
    return {.reactionSeconds = 0.35f,
            .takesBoosters = false,
            .aimError = 2.1f,
            .sightDistance = 22.0f,
            .edgeError = 2.4f,
            .learnsFromFalls = 0.45f,
            .carefulness = 0.7f,
            .avoidsRivals = true,
            .drawsPrivately = true};
  }
};

// Steers the runner through its on-screen stick as a player of its `skill` does: it reads the
// course ahead with downward rays and the boxes they hit, keeps to the middle of the surface it
// will run or land on (staying on a narrow platform until its end), lines up with the landing
// platform before a gap, hugs the side wall of a gap too long to jump, and, at an expert's skill,
// takes the open lane past a wall block and steers over the boosters and side boosters ahead,
// whose speed bonus wins races.
// Tests, the headless mode and the attract demo drive the runner with it.
class Autopilot : public Behaviour {
 public:
  Ref<PlayerScript> runner;
  Ref<FloatingJoystick> joystick;  // the runner's stick; the autopilot deflects it

  float lookAhead = 9.0f;         // units ahead of the runner that the plan covers
  float sampleSpacing = 1.0f;     // units between downward rays along the course
  float lateralReach = 6.0f;      // units to either side searched for the landing surface
  float lateralSpacing = 1.0f;    // units between downward rays searching across the course
  float plainJumpReach = 5.0f;    // units a jump from an edge clears without help
  float wallHugDistance = 0.42f;  // units from a side wall's face to the runner's centre
  float steeringGain = 1.5f;      // stick deflection per unit off the chosen line
  int framesBetweenPlans = 5;     // the plan is redone this often; the stick follows every frame
  float boosterMargin = 0.35f;    // units inside a booster's side edge the runner aims for
  PilotSkill skill;

  // Puts an autopilot on `runner`'s stick, giving the runner a stick first when its scene has
  // no race interface to hand it one.
  static Autopilot& TakeOver(Scene& scene, PlayerScript& runner, PilotSkill skill = PilotSkill::Expert());

  void Update() override;

  // The line the runner is steered to, in world X (for tests and the demo camera); a late
  // player's stick follows it `skill.reactionSeconds` later.
  float targetX() const { return targetX_; }

  // The point is in the camera's view and within the skill's sight distance (everywhere when the
  // skill reads the whole course).
  bool Sees(const Vector3& point) const;

 private:
  struct Surface {
    float top = 0.0f;                 // units, world Y
    float left = 0.0f, right = 0.0f;  // units, world X of its sides
    float farZ = 0.0f;                // units, world Z where it ends ahead
    bool wall = false;                // the ray met a top too high to be a floor
    bool unseen = false;              // the player does not see the spot
  };
  void Plan();
  void PlanLine();
  // The planned line the stick follows now: the newest one old enough for the player's reaction.
  float LineSteeredNow();
  float WithAimError(float line);
  bool SurfaceAt(float x, float z, float feetY, Surface& surface) const;
  bool MiddleOfSurfaceAt(float z, float feetY, float& middle) const;
  bool SideWallAlong(float fromZ, float toZ, float& wallFaceX, float& side) const;
  bool WallBlockAlong(const Vector3& p, float fromAhead, float toAhead, float feetY, float& faceAhead,
                      float& endZ) const;
  // A line past the wall block `ahead` units on through the floor beside it, if there is one.
  bool OpenLaneBeside(float ahead, float feetY, float& line) const;
  // The line through the nearest booster ahead on the runner's level and how far ahead it
  // begins, if one is within `lookAhead`.
  bool BoosterLineAhead(const Vector3& position, float feetY, float& line, float& ahead) const;

  struct Booster {
    Vector3 middle;  // units, world
    Vector3 half;    // units, half extents
  };
  const std::vector<Booster>& Boosters() const;
  // Where the player looks from, and through which picture.
  struct View {
    Vector3 eye{0.0f};
    glm::mat4 viewProjection{1.0f};
    bool throughCamera = false;  // false: no camera, so it sees all round within its sight
  };
  View LookThroughTheCamera() const;
  float Draw(float spread);
  void StartAgainAfterAFall();
  // A line that keeps clear of a rival standing on `line` a little ahead.
  float AroundRivals(float line) const;

  float targetX_ = 0.0f;
  int framesToPlan_ = 0;
  struct PlannedLine {
    double seenAt = 0.0;  // s of game time
    float x = 0.0f;       // units, world X
  };
  std::deque<PlannedLine> seen_;  // plans still within the reaction time, oldest first
  float steeredX_ = 0.0f;
  bool steering_ = false;   // a line has come due
  bool aimed_ = false;      // an aim error has been drawn
  float aimedFor_ = 0.0f;   // the line the aim error was drawn for
  float aimOffset_ = 0.0f;  // units
  bool drawn_ = false;      // the private generator is seeded and the edge error drawn
  RandomStream random_;
  float edgeOffset_ = 0.0f;   // units
  bool judged_ = false;       // this player's misjudgements are drawn
  float misjudging_ = 1.0f;   // share of the skill's errors it makes: its carefulness, then what falls taught it
  int fallsSeen_ = 0;         // the runner's falls when it last planned
  float laneUntilZ_ = -1e9f;  // units, world Z: the open lane taken beside a wall block ends here
  bool hugsWall_ = false;     // the plan runs along a side wall or past a wall block: no room for aiming off
  mutable std::optional<std::vector<Booster>> boosters_;  // found at the first plan: they never move
  mutable std::optional<std::vector<Enemy*>> rivals_;     // found at the first look for them
  std::optional<View> view_;                              // while a plan is made
};

}  // namespace ll::game
