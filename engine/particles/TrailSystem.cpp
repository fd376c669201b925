/*
 * Holds the registered trails and, in frames that are drawn, hands the frame's time to each active
 * one so it can sample its object.
 */
#include "engine/particles/TrailSystem.h"

#include "engine/particles/TrailRenderer.h"

namespace ll {

void TrailSystem::Add(TrailRenderer& trail) { trails_.Add(trail); }
void TrailSystem::Remove(TrailRenderer& trail) { trails_.Remove(trail); }

void TrailSystem::Advance(float deltaTime) {
  if (!Engine::Current().drawsFrames()) return;  // a trail is only ever seen
  trails_.ForEachActive([deltaTime](TrailRenderer& trail) { trail.Sample(deltaTime); });
}

}  // namespace ll
