/*
 * Translates a player model to its name, back again, and into the autopilot that steers the
 * runner, so the list in the header, the names and the skills must grow together.
 */
#include "game/autopilot/PlayerModel.h"

#include "game/autopilot/Autopilot.h"

namespace ll::game {

const char* PlayerModelName(PlayerModel model) {
  switch (model) {
    case PlayerModel::Idle: return "idle";
    case PlayerModel::Novice: return "novice";
    case PlayerModel::Casual: return "casual";
    case PlayerModel::Expert: return "expert";
  }
  // Reached only by a value outside the enum, which then passes for the expert.
  return "expert";
}

std::optional<PlayerModel> PlayerModelNamed(std::string_view name) {
  for (PlayerModel model : kPlayerModels) {
    // The match is exact and case-sensitive: "Expert" finds nothing.
    if (name == PlayerModelName(model)) return model;
  }
  return std::nullopt;
}

void SeatPlayer(PlayerModel model, Scene& scene, PlayerScript& runner) {
  switch (model) {
    case PlayerModel::Idle: return;
    case PlayerModel::Novice: Autopilot::TakeOver(scene, runner, PilotSkill::Novice()); return;
    case PlayerModel::Casual: Autopilot::TakeOver(scene, runner, PilotSkill::Casual()); return;
    case PlayerModel::Expert: Autopilot::TakeOver(scene, runner, PilotSkill::Expert()); return;
  }
}

}  // namespace ll::game
