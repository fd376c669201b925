#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Prefab.h"

namespace ll::game {

// The seventeen characters in roster order. The values index the menu's display models and
// roster, every level's model list and the saved "ChoosenCharacter".
enum class ModelIDs : int {
  amazon,
  baseball,
  bioHazzard,
  clown,
  footballer,
  hero,
  karate,
  goalkeeper,
  repairer,
  volley,
  boxer,
  flatyBoss,
  hockey,
  roller,
  skater,
  skier,
  tennis,
};
inline constexpr int kCharacterCount = 17;

// What a character looks like: its colours and the prop it carries, for the figure builder.
enum class CharacterProp {
  None,
  Bat,
  Mask,
  Nose,
  Ball,
  Cape,
  Belt,
  Gloves,
  Wrench,
  Headband,
  Helmet,
  Stick,
  Skates,
  Skis,
  Racket,
  Crown
};

struct CharacterInfo {
  std::string_view modelName;    // the model template's object name
  std::string_view unlockKey;    // its saved unlock key
  std::string_view displayName;  // as the acknowledgement window names it
  Color outfit;                  // main garment
  Color trim;                    // second garment colour
  Color skin;
  CharacterProp prop;
};

const std::array<CharacterInfo, kCharacterCount>& Characters();
const CharacterInfo& CharacterOf(ModelIDs id);

// The character model templates in roster order: each an animated figure with the racer
// controller, its `ChangeAnimator`, a "body" child and two hand trails.
const std::vector<Prefab>& CharacterModels();

}  // namespace ll::game
