#include "game/race/CameraOcclusionFade.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawPose.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/PlayArea.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/DrawnView.h"

namespace ll::game {
namespace {

// Two figures side by side overlap in the picture when their centre lines are closer than both
// half-widths together, arms swinging out included (race model scale).
constexpr float kLaneHalfWidth = 0.7f;  // units

}  // namespace

bool CameraOcclusionFade::Hides(Vector3 eye, Vector3 runnerCentre, Vector3 rival) {
  // Seen from above: every line of sight from the camera to the runner lies in the upright
  // plane through both, so a body near that plane and on the stretch between them is drawn over
  // the runner or below it in the runner's column, large and near the lens.
  const Vector2 sight{runnerCentre.x - eye.x, runnerCentre.z - eye.z};
  const float length = glm::length(sight);
  if (length < kLaneHalfWidth) return false;  // a camera straight above sees over everyone
  const Vector2 along = sight / length;
  const Vector2 offset{rival.x - eye.x, rival.z - eye.z};
  const float ahead = glm::dot(offset, along);
  const float aside = std::abs(offset.x * along.y - offset.y * along.x);
  // Level with the runner or past it, a rival is beside or ahead of it in the picture; behind
  // the lens it is not in the picture at all.
  return ahead > 0.0f && ahead < length && aside < kLaneHalfWidth;
}

float CameraOcclusionFade::OpacityOf(const GameObject& rival) const {
  for (const FadingRival& fading : rivals_) {
    if (fading.rival && &fading.rival->gameObject() == &rival) return fading.opacity;
  }
  return 1.0f;
}

void CameraOcclusionFade::Start() {
  rivals_.clear();
  for (Enemy* rival : gameObject().scene().FindObjectsOfType<Enemy>()) rivals_.push_back({*rival, 1.0f});
}

void CameraOcclusionFade::LateUpdate() {
  if (!runner) return;
  const Camera* lens = GetComponent<Camera>();
  const std::optional<DrawnView> view = lens ? std::optional<DrawnView>(DrawnView(*lens)) : std::nullopt;
  const Rect area = PlayArea::Current().rect;
  const Vector3 eye = transform().position();
  const Vector3 runnerCentre = runner->transform().position();
  const float faded = std::clamp(fadedOpacity, 0.0f, 1.0f);
  const float step = (1.0f - faded) * Time::deltaTime() / std::max(fadeSeconds, 1e-3f);
  for (FadingRival& fading : rivals_) {
    if (!fading.rival) continue;
    const bool inTheWay = Hides(eye, runnerCentre, fading.rival->transform().position());
    const float room = view ? RoomFor(*view, area, *fading.rival) : 1.0f;
    // Near the lens the figure goes with the room it has, not over the fade: a few frames of a
    // body over the whole picture are what the fade is there to spare the player.
    const float now = std::min(fading.opacity, room);
    SetOpacity(fading, MoveTowards(now, std::min(inTheWay ? faded : 1.0f, room), step));
  }
}

float CameraOcclusionFade::RoomFor(const DrawnView& view, const Rect& area, const Enemy& rival) const {
  const Vector3 centre = DrawPosition(rival.transform(), Engine::Current().interpolationAlpha());
  const float share = ViewShare(view, area, centre, figureHalfExtents);
  return std::clamp((largestViewShare - share) / std::max(viewShareFade, 1e-3f), 0.0f, 1.0f);
}

float CameraOcclusionFade::ViewShare(const DrawnView& view, const Rect& area, Vector3 centre, Vector3 halfExtents) {
  if (!(area.width > 0.0f && area.height > 0.0f)) return 0.0f;
  bool seen = false;
  Vector2 low{std::numeric_limits<float>::max()};
  Vector2 high{std::numeric_limits<float>::lowest()};
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 side{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
    const Vector3 point = centre + side * halfExtents;
    seen = seen || view.InFront(point);
    const Vector2 onScreen = view.ProjectOntoNearPlane(point);
    low = glm::min(low, onScreen);
    high = glm::max(high, onScreen);
  }
  if (!seen) return 0.0f;  // wholly behind the lens
  const Vector2 coveredLow = glm::max(low, area.min());
  const Vector2 coveredHigh = glm::min(high, area.max());
  const Vector2 covered = glm::max(coveredHigh - coveredLow, Vector2{0.0f});
  return covered.x * covered.y / (area.width * area.height);
}

void CameraOcclusionFade::SetOpacity(FadingRival& fading, float opacity) {
  if (fading.opacity == opacity) return;
  fading.opacity = opacity;
  // The rival's model and anything it carries; the model is the race manager's, dressed at the
  // scene's start, so it is looked up whenever the fade moves rather than kept.
  for (MeshRenderer* part : fading.rival->gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    part->material.opacity = fading.opacity;
  }
}

}  // namespace ll::game
