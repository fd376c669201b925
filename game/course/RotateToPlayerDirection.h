#pragma once
#include "engine/core/Component.h"

namespace ll::game {

// Scenes carry it on some scenery; it has no fields and does nothing.
class RotateToPlayerDirection : public Behaviour {};

}  // namespace ll::game
