#include "game/race/CameraOcclusionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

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
  const Vector3 eye = transform().position();
  const Vector3 runnerCentre = runner->transform().position();
  const float faded = std::clamp(fadedOpacity, 0.0f, 1.0f);
  const float step = (1.0f - faded) * Time::deltaTime() / std::max(fadeSeconds, 1e-3f);
  for (FadingRival& fading : rivals_) {
    if (!fading.rival) continue;
    const bool inTheWay = Hides(eye, runnerCentre, fading.rival->transform().position());
    FadeToward(fading, inTheWay ? faded : 1.0f, step);
  }
}

void CameraOcclusionFade::FadeToward(FadingRival& fading, float target, float step) {
  if (fading.opacity == target) return;
  fading.opacity = MoveTowards(fading.opacity, target, step);
  // The rival's model and anything it carries; the model is the race manager's, dressed at the
  // scene's start, so it is looked up whenever the fade moves rather than kept.
  for (MeshRenderer* part : fading.rival->gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    part->material.opacity = fading.opacity;
  }
}

}  // namespace ll::game
