#pragma once
#include <optional>

#include "engine/core/Engine.h"
#include "engine/graphics/DrawPose.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/DrawnView.h"

namespace ll::test {

// Where the runner and its marker are drawn this frame, screen px: from its feet to the top of
// the arrow, as wide as its ring. Empty when it is not in front of the camera.
inline std::optional<Rect> DrawnRunner(const game::PlayerScript& runner, Ref<Camera>& camera) {
  constexpr float kFeet = -0.8f, kArrowTop = 1.75f, kRingHalfWidth = 0.6f;  // units from its centre
  const std::optional<game::DrawnView> view = game::DrawnView::OfDrawingCamera(camera);
  if (!view) return std::nullopt;
  const Vector3 centre = DrawPosition(runner.transform(), Engine::Current().interpolationAlpha());
  return view->ProjectUpright(centre, kFeet, kArrowTop, kRingHalfWidth);
}

}  // namespace ll::test
