/*
 * Rewrites a text label every frame with the runner's object names, so a model swapped in later
 * shows up without another lookup.
 */
#include "game/course/DebugScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {
namespace {

template <class T>
std::string ObjectName(const Ref<T>& piece) {
  if (!piece) return {};
  // Chosen at compile time: a GameObject gives its own name, while a component is asked for its
  // owner's.
  if constexpr (std::is_same_v<T, GameObject>) {
    return piece->name();
  } else {
    return piece->gameObject().name();
  }
}

}  // namespace

std::string DebugScript::Describe(const PlayerScript& runner) {
  // The separating spaces stay even when a piece is missing.
  return ObjectName(runner.playerBody) + " " + ObjectName(runner.playerAnimator) + " " +
         ObjectName(runner.playerRigidbody);
}

void DebugScript::Start() {
  player = FindObjectOfType<PlayerScript>();
  debugText = GetComponent<Text>();
}

void DebugScript::Update() {
  if (player && debugText) debugText->text = Describe(*player);
}

}  // namespace ll::game
