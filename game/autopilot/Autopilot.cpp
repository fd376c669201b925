#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Screen.h"
#include "game/course/GameLayers.h"
#include "game/course/ObstacleKinds.h"
#include "game/prefabs/RacerTuning.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {
namespace {

constexpr float kRayStartAboveFeet = 6.0f;                   // units: above the tallest wall a racer climbs
constexpr float kDeepestDrop = 6.0f;                         // units below the feet still worth landing on
constexpr float kDeadZone = 0.08f;                           // units off the line that need no correction
constexpr float kPastTheEnd = 0.25f;                         // units past a box's far end where the next ray looks
constexpr float kHighestLanding = 1.2f;                      // units above the feet: higher tops are walls, not floors
constexpr float kStayOnBoard = 0.5f;                         // units inside a platform's side the runner keeps to
constexpr float kLaneStep = 0.5f;                            // units between rays searching for an open lane
constexpr float kIntoTheLane = 0.9f;                         // units past a lane's edge the runner aims for
constexpr float kLaneLevel = 0.3f;                           // units above or below the feet an open lane's floor lies
constexpr float kNewLine = 0.5f;                             // units between two plans that make a new line to aim for
constexpr float kRivalAhead = 3.0f;                          // units ahead within which a rival stands in the way
constexpr float kRivalClearance = 0.9f;                      // units between a rival's middle and a line that passes it
constexpr float kPhoneAspect = 9.0f / 16.0f;                 // width / height of the picture when no screen is set
constexpr std::uint64_t kPrivateStream = 0x6e6f76696365ull;  // keeps the private draws apart from the game's

}  // namespace

Autopilot& Autopilot::TakeOver(Scene& scene, PlayerScript& runner, PilotSkill skill) {
  if (!runner.joystick) runner.joystick = scene.CreateGameObject("Joystick").AddComponent<FloatingJoystick>();
  Autopilot& pilot = scene.CreateGameObject("Autopilot").AddComponent<Autopilot>();
  pilot.runner = runner;
  pilot.joystick = runner.joystick;
  pilot.skill = skill;
  return pilot;
}

void Autopilot::Update() {
  if (!runner || !joystick) return;
  if (--framesToPlan_ <= 0) {
    Plan();
    framesToPlan_ = framesBetweenPlans;
    seen_.push_back({Time::time(), WithAimError(targetX_)});
  }
  const float line = LineSteeredNow();
  if (!steering_) {
    joystick->SetDeflection({0.0f, 0.0f});
    return;
  }
  const float offset = line - runner->transform().position().x;
  const float deflection = std::fabs(offset) < kDeadZone ? 0.0f : std::clamp(offset * steeringGain, -1.0f, 1.0f);
  joystick->SetDeflection({deflection, 0.0f});
}

float Autopilot::LineSteeredNow() {
  const double due = Time::time() - static_cast<double>(skill.reactionSeconds) + 1e-6;
  while (!seen_.empty() && seen_.front().seenAt <= due) {
    steeredX_ = seen_.front().x;
    steering_ = true;
    seen_.pop_front();
  }
  return steeredX_;
}

// A new player settles somewhere near the line it meant, and keeps that spot until the course
// asks for another line.
float Autopilot::WithAimError(float line) {
  if (skill.aimError <= 0.0f || hugsWall_) return line;
  if (!aimed_ || std::fabs(line - aimedFor_) > kNewLine) {
    aimed_ = true;
    aimedFor_ = line;
    aimOffset_ = Draw(skill.aimError * misjudging_);
  }
  return line + aimOffset_;
}

float Autopilot::Draw(float spread) {
  if (!skill.drawsPrivately) return Random::Range(-spread, spread);
  if (!drawn_) {
    drawn_ = true;
    random_.Seed(Engine::Current().randomSeed() ^ kPrivateStream);
  }
  return random_.Range(-spread, spread);
}

Autopilot::View Autopilot::LookThroughTheCamera() const {
  const Camera* camera = Camera::main();
  if (!camera) return {.eye = runner->transform().position(), .throughCamera = false};
  const float aspect =
      Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : kPhoneAspect;
  return {.eye = camera->transform().position(),
          .viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix(),
          .throughCamera = true};
}

bool Autopilot::Sees(const Vector3& point) const {
  if (skill.sightDistance <= 0.0f) return true;
  // A plan looks through the camera as it stands when the plan begins: finding the camera and its
  // matrices for every ray would cost more than the rays.
  const View view = view_ ? *view_ : LookThroughTheCamera();
  if (glm::length(point - view.eye) > skill.sightDistance) return false;
  if (!view.throughCamera) return true;
  const glm::vec4 clip = view.viewProjection * glm::vec4(point, 1.0f);
  return clip.w > 0.0f && std::fabs(clip.x) <= clip.w && std::fabs(clip.y) <= clip.w;
}

float Autopilot::AroundRivals(float line) const {
  const Vector3 self = runner->transform().position();
  if (!rivals_) rivals_ = gameObject().scene().FindObjectsOfType<Enemy>();  // the field never changes in a race
  for (const Enemy* rival : *rivals_) {
    const Vector3 r = rival->transform().position();
    const float ahead = r.z - self.z;
    if (ahead <= 0.0f || ahead > kRivalAhead || std::fabs(r.x - line) >= kRivalClearance) continue;
    if (std::fabs(r.y - self.y) > kHighestLanding || !Sees(r)) continue;
    // Pass it on the side the line already leans to.
    return r.x + (line >= r.x ? kRivalClearance : -kRivalClearance);
  }
  return line;
}

// The course box under (x, z) within reach of the runner's feet. Course boxes stand unrotated, so
// the box's collider tells its extent: one ray stands for the whole box.
bool Autopilot::SurfaceAt(float x, float z, float feetY, Surface& surface) const {
  RaycastHit hit;
  const Vector3 origin{x, feetY + kRayStartAboveFeet, z};
  surface.wall = false;
  surface.unseen = !Sees({x, feetY, z});
  if (surface.unseen) return false;
  if (!Physics::Raycast(origin, -kUp, hit, kRayStartAboveFeet + kDeepestDrop, kEnvironmentMask)) return false;
  surface.top = hit.point.y;
  surface.left = surface.right = x;
  surface.farZ = z;
  if (const auto* box = dynamic_cast<const BoxCollider*>(hit.collider)) {
    const Transform& t = box->transform();
    const Vector3 scale = glm::abs(t.lossyScale());
    const Vector3 middle = t.position() + box->center * t.lossyScale();
    const Vector3 half = box->size * scale * 0.5f;
    surface.left = middle.x - half.x;
    surface.right = middle.x + half.x;
    surface.farZ = middle.z + half.z;
  }
  // The top of a side wall or of a wall still to be climbed is no floor to line up on.
  surface.wall = surface.top > feetY + kHighestLanding;
  return !surface.wall;
}

// The middle of the surface across the course at `z` nearest the runner's line.
bool Autopilot::MiddleOfSurfaceAt(float z, float feetY, float& middle) const {
  const float x0 = runner->transform().position().x;
  const int steps = static_cast<int>(lateralReach / lateralSpacing);
  Surface surface;
  for (int k = 0; k <= steps; ++k) {
    for (float sign : {1.0f, -1.0f}) {
      if (SurfaceAt(x0 + sign * static_cast<float>(k) * lateralSpacing, z, feetY, surface)) {
        middle = (surface.left + surface.right) * 0.5f + edgeOffset_;
        return true;
      }
      if (k == 0) break;
    }
  }
  return false;
}

bool Autopilot::SideWallAlong(float fromZ, float toZ, float& wallFaceX, float& side) const {
  const Vector3 self = runner->transform().position();
  const float z = (fromZ + toZ) * 0.5f;
  float best = 1e9f;
  for (float s : {-1.0f, 1.0f}) {
    RaycastHit hit;
    if (Physics::Raycast({self.x, self.y, z}, kRight * s, hit, lateralReach * 2.0f, kEnvironmentMask) &&
        hit.distance < best) {
      best = hit.distance;
      wallFaceX = hit.point.x;
      side = s;
    }
  }
  return best < 1e9f;
}

// A wall block standing on the platform between `fromAhead` and `toAhead` units ahead, with an
// open lane beside it: where its face is and where it ends.
bool Autopilot::WallBlockAlong(const Vector3& p, float fromAhead, float toAhead, float feetY, float& faceAhead,
                               float& endZ) const {
  Surface surface;
  float line = 0.0f;
  for (float d = fromAhead + sampleSpacing; d < toAhead - kPastTheEnd && d <= lookAhead; d += sampleSpacing) {
    if (SurfaceAt(p.x, p.z + d, feetY, surface) || !surface.wall) continue;
    if (!OpenLaneBeside(d, feetY, line)) return false;
    faceAhead = d;
    endZ = surface.farZ;
    return true;
  }
  return false;
}

bool Autopilot::OpenLaneBeside(float ahead, float feetY, float& line) const {
  const Vector3 p = runner->transform().position();
  const float z = p.z + ahead + kPastTheEnd;
  Surface surface;
  const int steps = static_cast<int>(lateralReach / kLaneStep);
  for (int k = 1; k <= steps; ++k) {
    for (float sign : {1.0f, -1.0f}) {
      const float x = p.x + sign * static_cast<float>(k) * kLaneStep;
      // The lane is floor at the runner's level: the ground below, or what stands past the ends
      // of a bar overhead, is no lane.
      if (SurfaceAt(x, z, feetY, surface) && std::fabs(surface.top - feetY) < kLaneLevel) {
        line = x + sign * kIntoTheLane;
        if (surface.right - surface.left > 2.0f * kStayOnBoard) {
          line = std::clamp(line, surface.left + kStayOnBoard, surface.right - kStayOnBoard);
        }
        return true;
      }
    }
  }
  return false;
}

const std::vector<Autopilot::Booster>& Autopilot::Boosters() const {
  if (boosters_) return *boosters_;
  boosters_.emplace();
  for (const Obstacles* obstacle : gameObject().scene().FindObjectsOfType<Obstacles>()) {
    if (!ObstacleKindOf(obstacle->obstaclesType).booster) continue;
    const auto* box = obstacle->gameObject().GetComponent<BoxCollider>();
    if (!box) continue;
    const Transform& t = box->transform();
    boosters_->push_back({t.position() + box->center * t.lossyScale(), box->size * glm::abs(t.lossyScale()) * 0.5f});
  }
  return *boosters_;
}

bool Autopilot::BoosterLineAhead(const Vector3& position, float feetY, float& line, float& ahead) const {
  float nearest = lookAhead;
  bool found = false;
  for (const Booster& booster : Boosters()) {
    const float nearEnd = booster.middle.z - booster.half.z - position.z;  // below 0: the runner is level with it
    const float farEnd = booster.middle.z + booster.half.z - position.z;
    const bool onThisLevel =
        booster.middle.y - booster.half.y <= feetY + kHighestLanding && booster.middle.y + booster.half.y >= feetY;
    if (farEnd < 0.5f || nearEnd >= nearest || !onThisLevel || !Sees(booster.middle)) continue;
    // The nearest point of the booster's width, a little inside its edge.
    const float margin = std::min(boosterMargin, booster.half.x);
    line =
        std::clamp(position.x, booster.middle.x - booster.half.x + margin, booster.middle.x + booster.half.x - margin);
    nearest = std::max(0.0f, nearEnd);
    ahead = nearest;
    found = true;
  }
  return found;
}

// Put back at a checkpoint, the runner starts afresh: a line held over the gap it fell into, or
// the lane of a block behind it, would steer it off the same edge again. A player who learns
// judges more carefully from then on.
void Autopilot::StartAgainAfterAFall() {
  if (runner->moves.falls == fallsSeen_) return;
  fallsSeen_ = runner->moves.falls;
  seen_.clear();
  steering_ = false;
  targetX_ = runner->transform().position().x;
  laneUntilZ_ = -1e9f;
  hugsWall_ = false;
  aimed_ = false;
  misjudging_ *= skill.learnsFromFalls;
  if (skill.edgeError > 0.0f) edgeOffset_ = Draw(skill.edgeError * misjudging_);
}

void Autopilot::Plan() {
  if (!judged_) {  // one player's misjudgements, drawn once a race
    judged_ = true;
    if (skill.carefulness > 0.0f) misjudging_ = 1.0f + Draw(skill.carefulness);
    if (skill.edgeError > 0.0f) edgeOffset_ = Draw(skill.edgeError * misjudging_);
  }
  StartAgainAfterAFall();
  if (skill.sightDistance > 0.0f) view_ = LookThroughTheCamera();
  PlanLine();
  if (skill.avoidsRivals) targetX_ = AroundRivals(targetX_);
  view_.reset();
}

void Autopilot::PlanLine() {
  const bool wasHuggingTheWall = hugsWall_;
  hugsWall_ = false;
  const Vector3 p = runner->transform().position();
  const float feetY = p.y - kRacerTuning.capsuleHeight * 0.5f;
  Surface surface;
  // Walk ahead along the current line box by box: where does the surface stop, where does it
  // resume, and does a wall block with an open lane beside it stand on the way?
  float gapStart = -1.0f, landing = -1.0f, wallAhead = -1.0f, wallEndZ = 0.0f;
  for (float d = sampleSpacing; d <= lookAhead;) {
    const bool found = SurfaceAt(p.x, p.z + d, feetY, surface);
    if (surface.unseen) break;              // the plan covers what the player sees
    if (surface.wall && gapStart < 0.0f) {  // a wall to climb comes first: no gap to plan for
      wallAhead = d;
      wallEndZ = surface.farZ;
      break;
    }
    if (!found && gapStart < 0.0f) gapStart = d;
    if (found && gapStart >= 0.0f) {
      landing = d;
      break;
    }
    const float pastThisBox = surface.farZ - p.z + kPastTheEnd;
    if (found && skill.findsOpenLanes && WallBlockAlong(p, d, pastThisBox, feetY, wallAhead, wallEndZ)) break;
    d = found ? std::max(d + sampleSpacing * 0.25f, pastThisBox) : d + sampleSpacing;
  }
  float middle = p.x;
  // A climb costs time and every boost: the open lane beside a wall block is the faster line.
  if (skill.findsOpenLanes && wallAhead > 0.0f && OpenLaneBeside(wallAhead, feetY, middle)) {
    targetX_ = middle;
    laneUntilZ_ = wallEndZ + kPastTheEnd;
    hugsWall_ = true;
    return;
  }
  // In the lane the block stands beside the line, not on it: keep to the lane until it is passed,
  // or the middle of the platform would steer into the block's side.
  if (p.z < laneUntilZ_) {
    hugsWall_ = true;
    return;
  }
  const bool overGap = !SurfaceAt(p.x, p.z, feetY, surface);
  if (overGap && landing > 0.0f) {  // in flight toward a landing on this line: hold it
    hugsWall_ = wasHuggingTheWall;
    return;
  }
  // A booster before the next gap is worth the detour: its bonus lasts until the next climb.
  float boosterAhead = 0.0f;
  if (skill.takesBoosters && !overGap && BoosterLineAhead(p, feetY, middle, boosterAhead) &&
      (gapStart < 0.0f || boosterAhead < gapStart)) {
    targetX_ = middle;
    return;
  }
  if (gapStart < 0.0f) {
    // No gap in sight: keep to the middle of the surface a little ahead.
    if (MiddleOfSurfaceAt(p.z + std::min(lookAhead, 4.0f), feetY, middle)) targetX_ = middle;
    return;
  }
  // A gap: line up with the landing surface. Search it beyond the gap when this line misses it.
  float landingZ = landing > 0.0f ? p.z + landing + 1.0f : p.z + gapStart + plainJumpReach - 1.0f;
  bool landingFound = MiddleOfSurfaceAt(landingZ, feetY, middle);
  if (!landingFound) {
    for (float d = gapStart + 1.0f; d <= gapStart + 2.0f * plainJumpReach && !landingFound; d += sampleSpacing) {
      landingZ = p.z + d;
      landingFound = MiddleOfSurfaceAt(landingZ, feetY, middle);
    }
  }
  const float gapLength = landingFound ? landingZ - (p.z + gapStart) : 2.0f * plainJumpReach;
  float wallFace = 0.0f, side = 0.0f;
  if (gapLength > plainJumpReach && SideWallAlong(p.z + gapStart, p.z + gapStart + gapLength, wallFace, side)) {
    // Too long to jump: run along the wall, which holds the fall back and jumps off it again.
    targetX_ = wallFace - side * wallHugDistance;
    hugsWall_ = true;
    return;
  }
  if (!landingFound) return;
  // On the ground the line up stays on this platform: a narrow one is left by its end, not its side.
  Surface here;
  if (!overGap && SurfaceAt(p.x, p.z, feetY, here) && here.right - here.left > 2.0f * kStayOnBoard) {
    middle = std::clamp(middle, here.left + kStayOnBoard, here.right - kStayOnBoard);
  }
  targetX_ = middle;
}

}  // namespace ll::game
