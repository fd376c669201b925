#include "game/course/RotateToPlayerDirection.h"

// Nothing to do: the component exists so that scenes which carry it load as they are.
