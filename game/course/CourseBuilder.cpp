/*
 * Converts edge-based descriptions of course pieces into the centre and size that Box needs,
 * adding half an extent along each axis given by an edge.
 */
#include "game/course/CourseBuilder.h"

#include "engine/physics/BoxCollider.h"
#include "game/course/GameLayers.h"

namespace ll::game {

GameObject& CourseBuilder::Box(const char* name, Vector3 center, Vector3 size) {
  GameObject& box = scene_->CreateGameObject(name, parent_);
  box.setLayer(kCourseLayer);
  box.transform().setPosition(center);
  box.AddComponent<BoxCollider>().size = size;
  return box;
}

GameObject& CourseBuilder::Platform(float x, float topY, float startZ, float length, float width, float thickness) {
  // The top surface stays at topY whatever the thickness: topY 0 and thickness 1 centre the box at
  // -0.5, while startZ 10 and length 20 centre it at 20.
  return Box("Platform", {x, topY - thickness * 0.5f, startZ + length * 0.5f}, {width, thickness, length});
}

GameObject& CourseBuilder::FrontWall(float x, float baseY, float faceZ, float height, float width, float depth) {
  return Box("FrontWall", {x, baseY + height * 0.5f, faceZ + depth * 0.5f}, {width, height, depth});
}

GameObject& CourseBuilder::SideWall(float x, float baseY, float startZ, float length, float height, float thickness) {
  // x is the wall's middle, so its faces lie half a thickness to either side.
  return Box("SideWall", {x, baseY + height * 0.5f, startZ + length * 0.5f}, {thickness, height, length});
}

GameObject& CourseBuilder::Step(float x, float baseY, float faceZ, float height, float width, float depth) {
  return Box("Step", {x, baseY + height * 0.5f, faceZ + depth * 0.5f}, {width, height, depth});
}

}  // namespace ll::game
