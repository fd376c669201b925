/*
 * Scaling by frame time keeps the turn independent of frame rate.
 */
#include "game/course/RotateCamera.h"

#include "engine/core/Engine.h"

namespace ll::game {

void RotateCamera::Update() { transform().RotateLocal(kUp, Time::deltaTime() * kDegreesPerSecond); }

}  // namespace ll::game
