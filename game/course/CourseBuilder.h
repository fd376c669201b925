#pragma once
#include "engine/core/MathTypes.h"
#include "engine/core/Scene.h"

namespace ll::game {

// Puts static course geometry into a scene: every piece a box on the course layer, so racers'
// rays see it. Positions are the box's centre in world units; sizes are full edge lengths.
class CourseBuilder {
 public:
  explicit CourseBuilder(Scene& scene, Transform* parent = nullptr) : scene_(&scene), parent_(parent) {}

  // A platform whose top surface is at `topY`, running from `startZ` for `length` along +Z.
  GameObject& Platform(float x, float topY, float startZ, float length, float width, float thickness = 1.0f);
  // A wall across the course that a racer must climb: its face at `faceZ`, from `baseY` up `height`.
  GameObject& FrontWall(float x, float baseY, float faceZ, float height, float width, float depth = 1.0f);
  // A wall along the course at `x` (its inner face toward the course centre is the caller's choice).
  GameObject& SideWall(float x, float baseY, float startZ, float length, float height, float thickness = 0.5f);
  // A low block that lifts a racer and triggers its jump.
  GameObject& Step(float x, float baseY, float faceZ, float height, float width, float depth = 1.0f);
  // Any box.
  GameObject& Box(const char* name, Vector3 center, Vector3 size);

 private:
  Scene* scene_;
  Transform* parent_;
};

}  // namespace ll::game
