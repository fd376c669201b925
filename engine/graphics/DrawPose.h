#pragma once
#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"

namespace ll {

// Where to draw an object this frame. Objects carried by a rigid body (on the body's own object
// or below it) are drawn between the body's last two physics steps, `alpha` of the way from the
// older to the newer, so 50 Hz physics looks smooth at any frame rate. Cameras are drawn between
// their last two fixed-step positions the same way (FixedStepPoses). Everything else is drawn
// where its transform is.
Vector3 DrawPosition(const Transform& transform, float alpha);

}  // namespace ll
