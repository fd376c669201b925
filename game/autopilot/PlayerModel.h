#pragma once
#include <optional>
#include <string_view>

namespace ll {
class Scene;
}

namespace ll::game {

class PlayerScript;

// The players a headless race can seat at the runner's stick: one who never touches it, a player
// new to the game who sees only what the camera shows, an attentive new player, and an expert who
// takes every booster and the best line.
enum class PlayerModel { Idle, Novice, Casual, Expert };

inline constexpr PlayerModel kPlayerModels[] = {PlayerModel::Idle, PlayerModel::Novice, PlayerModel::Casual,
                                                PlayerModel::Expert};

const char* PlayerModelName(PlayerModel model);  // "idle", "novice", "casual", "expert"
std::optional<PlayerModel> PlayerModelNamed(std::string_view name);

// Seats `model` at the runner's stick: an autopilot of that skill, or nobody for the idle player.
void SeatPlayer(PlayerModel model, Scene& scene, PlayerScript& runner);

}  // namespace ll::game
