#include "game/menu/FigureOnCard.h"

#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace ll::game {

Vector3 FigureOnCard::WorldPointAt(const Camera& camera, Vector2 screenPoint, Vector2 screenSize, float distance) {
  const glm::mat4 projection = camera.ProjectionMatrix(screenSize.x / screenSize.y);
  const Vector2 ndc = screenPoint / screenSize * 2.0f - 1.0f;
  // The eye-space ray through the point, followed until it is `distance` in front of the lens.
  const Vector4 nearPoint = glm::inverse(projection) * Vector4(ndc, -1.0f, 1.0f);
  const Vector3 ray = Vector3(nearPoint) / nearPoint.w;
  const Vector3 eyePoint = ray * (distance / -ray.z);
  return Vector3(glm::inverse(camera.ViewMatrix()) * Vector4(eyePoint, 1.0f));
}

float FigureOnCard::UnitsPerPixel(const Camera& camera, float screenHeight, float distance) {
  return 2.0f * distance * std::tan(glm::radians(camera.fieldOfView) * 0.5f) / screenHeight;
}

void FigureOnCard::LateUpdate() {
  if (!card || !view) return;
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const Rect area = card->screenRect();
  const Vector2 centre = area.min() + area.size() * cardPoint;
  const float scale = area.height * heightShare * UnitsPerPixel(*view, screen.y, distance) / figureHeight;
  Transform& figure = transform();
  figure.setPosition(WorldPointAt(*view, centre, screen, distance));
  // Figures look down +Z like the racers; turned round, they face whoever looks at them.
  figure.setRotation(view->transform().rotation() * AngleAxis(180.0f, kUp));
  figure.setLocalScale(Vector3(scale));
}

}  // namespace ll::game
