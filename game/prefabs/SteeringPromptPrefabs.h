#pragma once
#include "engine/core/Transform.h"

namespace ll::game {

class SteeringPrompt;

// Whether the course of `buildIndex` tells the player how to steer as soon as its race starts:
// the training course and the first two levels. Every course calls the prompt back after falls.
bool TeachesSteeringAtStart(int buildIndex);

// The steering prompt of a race interface, "SteeringPrompt" in the in-race panel with its
// SteeringPrompt on it: the card "SteeringCard" that reads "Drag to steer" beside a hand
// dragging along a track. The prompt starts with the race when the panel's scene is a course
// that teaches steering. It lies below the training hint's card and above the runner, under the
// start screen, the pause menu and the end window, lets every touch through to the stick, and
// its card waits off the right edge until the prompt slides it in.
SteeringPrompt& AddSteeringPrompt(Transform& racePanel);

}  // namespace ll::game
