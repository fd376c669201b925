#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/course/Obstacles.h"

namespace ll::game {

// How a kind's volume is dressed, so a player tells it at a glance; the prefab gives each look its
// shape and colour (game/prefabs/CoursePrefabs.cpp).
enum class ObstacleLook { HurdleBar, SlideBar, VaultBlock, BoosterPad, SideStrips };

// Everything the game knows about one obstacle kind beside what it asks of a racer (that is the
// `Obstacles` component's own business).
struct ObstacleKindInfo {
  Obstacles::ObstaclesTypes type;
  const char* name;   // how level files and recipes' written levels name it
  ObstacleLook look;  // its dressing
  bool booster;       // counts among a racer's boosts, and the expert steers over it for the speed
};

// One row per kind, in the order of the kinds' values: a kind's value is its row's index.
inline constexpr std::array kObstacleKinds{
    ObstacleKindInfo{Obstacles::ObstaclesTypes::JumpOver, "JumpOver", ObstacleLook::HurdleBar, false},
    ObstacleKindInfo{Obstacles::ObstaclesTypes::GoUnder, "GoUnder", ObstacleLook::SlideBar, false},
    ObstacleKindInfo{Obstacles::ObstaclesTypes::Booster, "Booster", ObstacleLook::BoosterPad, true},
    ObstacleKindInfo{Obstacles::ObstaclesTypes::SideBooster, "SideBooster", ObstacleLook::SideStrips, true},
    ObstacleKindInfo{Obstacles::ObstaclesTypes::Vaultable, "Vaultable", ObstacleLook::VaultBlock, false},
};

constexpr bool RowsFollowTheValues() {
  for (std::size_t i = 0; i < kObstacleKinds.size(); ++i) {
    if (static_cast<std::size_t>(kObstacleKinds[i].type) != i) return false;
  }
  return true;
}
static_assert(RowsFollowTheValues(), "kObstacleKinds lists the kinds in the order of their values");

constexpr const ObstacleKindInfo& ObstacleKindOf(Obstacles::ObstaclesTypes type) {
  return kObstacleKinds[static_cast<std::size_t>(type)];
}

constexpr const char* ObstacleKindName(Obstacles::ObstaclesTypes type) { return ObstacleKindOf(type).name; }

// The kind a level file's name stands for; empty for a name no kind has.
inline std::optional<Obstacles::ObstaclesTypes> ObstacleKindNamed(std::string_view name) {
  for (const ObstacleKindInfo& kind : kObstacleKinds) {
    if (name == kind.name) return kind.type;
  }
  return std::nullopt;
}

// "JumpOver, GoUnder, …": the names a level file may use, for its error lines.
inline std::string ObstacleKindNames() {
  std::string names;
  for (const ObstacleKindInfo& kind : kObstacleKinds) {
    if (!names.empty()) names += ", ";
    names += kind.name;
  }
  return names;
}

}  // namespace ll::game
