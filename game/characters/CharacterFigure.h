#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/animation/AnimationClip.h"
#include "game/characters/CharacterRoster.h"

namespace ll {
class GameObject;
}

namespace ll::game {

// Builds a character's figure under `root`: a skeleton of named joints (Hips, Spine, Head,
// ShoulderL/R, ElbowL/R, HandL/R, HipL/R, KneeL/R) with a body of simple parts in the
// character's colours and its prop. A SkeletonPoser next to the model's Animator plays the
// figure clips on it. The root's
// origin is the figure's centre; its feet stand 2 units below, its head tops out 2.4 above
// (model units, before the race's 0.4 scale).
void BuildCharacterFigure(GameObject& root, const CharacterInfo& character);

// The clips of every figure, by motion name: the racer states (Idle, Run, Jump, HurdleJump,
// Slide, Vault, Climb, WallRunLeft, WallRunRight, Fall, Land, Victory, Defeat) and the menu's
// (MenuIdle, Dance0..3, Cheer). Each clip holds its own key poses and the one it shows when its
// animator stops.
using FigureClips = std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>;
std::shared_ptr<const FigureClips> CharacterFigureClips();

}  // namespace ll::game
