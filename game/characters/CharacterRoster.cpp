/*
 * Holds a constant table of racer looks and turns each row into a prefab whose callback assembles
 * the model: animator, figure, poser, look switcher and hand trails. One index ties it all
 * together, selecting the row, the menu dance and the place in the model list, so the rows must
 * stay in ModelIDs order. The prefab list is built on the first request and shared by later
 * callers.
 */
#include "game/characters/CharacterRoster.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonPoser.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/particles/TrailRenderer.h"
#include "game/characters/ChangeAnimator.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/CharacterFigure.h"

namespace ll::game {
namespace {

// Maps 0..255 channels to 0..1 with full opacity, so 51 becomes 0.2; values outside that range are
// not clamped.
constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

constexpr Color kLightSkin = Rgb(247, 206, 170);
constexpr Color kTanSkin = Rgb(214, 160, 112);
constexpr Color kDarkSkin = Rgb(141, 94, 60);

// A row's position is its ModelIDs value: tennis is 16, the last row. Too many rows fail to
// compile, but too few would leave empty entries at the end.
constexpr std::array<CharacterInfo, kCharacterCount> kCharacters{{
    {"amazon", "Amazon", "Amazon", Rgb(46, 160, 67), Rgb(230, 190, 60), kTanSkin, CharacterProp::Headband},
    {"baseball", "Baseball", "Baseball", Rgb(240, 240, 245), Rgb(200, 30, 45), kLightSkin, CharacterProp::Bat},
    {"bioHazzard", "BioHaz", "BioHazzard", Rgb(250, 215, 30), Rgb(40, 40, 40), kLightSkin, CharacterProp::Mask},
    {"clown", "Clown", "Clown", Rgb(240, 80, 160), Rgb(60, 170, 240), kLightSkin, CharacterProp::Nose},
    {"footballer", "Footballer", "FootBaller", Rgb(30, 90, 220), Rgb(250, 250, 250), kDarkSkin, CharacterProp::Ball},
    {"hero", "Hero", "Hero", Rgb(220, 30, 40), Rgb(30, 60, 200), kLightSkin, CharacterProp::Cape},
    {"karate", "Karate", "Karate Master", Rgb(250, 250, 250), Rgb(20, 20, 20), kTanSkin, CharacterProp::Belt},
    {"goalkeeper", "Goalkeeper", "Goal Keeper", Rgb(255, 140, 20), Rgb(30, 30, 30), kLightSkin, CharacterProp::Gloves},
    {"repairer", "Repairer", "Repairer", Rgb(40, 90, 170), Rgb(250, 180, 20), kTanSkin, CharacterProp::Wrench},
    {"volley", "Volleyball", "Volleyball Player", Rgb(250, 210, 40), Rgb(30, 150, 220), kDarkSkin, CharacterProp::Ball},
    {"boxer", "Boxer", "Boxer", Rgb(200, 20, 30), Rgb(250, 250, 250), kDarkSkin, CharacterProp::Gloves},
    {"flatyBoss", "FlatyBoss", "Flaty Boss", Rgb(60, 60, 70), Rgb(200, 170, 40), kLightSkin, CharacterProp::Crown},
    {"hockey", "Hockey", "Hockey Player", Rgb(20, 120, 80), Rgb(240, 240, 240), kLightSkin, CharacterProp::Stick},
    {"roller", "Roller", "Roller", Rgb(150, 60, 220), Rgb(60, 230, 200), kTanSkin, CharacterProp::Skates},
    {"skater", "Skater", "Skater", Rgb(250, 100, 40), Rgb(40, 40, 50), kLightSkin, CharacterProp::Helmet},
    {"skier", "Skier", "Skier", Rgb(40, 200, 240), Rgb(240, 60, 80), kLightSkin, CharacterProp::Skis},
    {"tennis", "Tennis", "Tennis Player", Rgb(250, 250, 250), Rgb(120, 210, 50), kTanSkin, CharacterProp::Racket},
}};

constexpr float kTrailSeconds = 0.25f;
constexpr float kTrailWidth = 0.18f;

// A trail that follows the figure's hand joint.
void AddHandTrail(GameObject& root, const char* name, const char* handJoint, Color color, Ref<TrailRenderer>& slot) {
  // The joint is looked up by name under the root, so the figure has to be built before this runs.
  GameObject& hand = root.scene().CreateGameObject(name, root.transform().Find(handJoint));
  TrailRenderer& trail = hand.AddComponent<TrailRenderer>();
  trail.time = kTrailSeconds;
  trail.startWidth = kTrailWidth;
  trail.endWidth = 0.0f;
  // Both ends share one hue; alpha falls from 0.8 to 0 while the width shrinks to 0, so the tail
  // fades as it tapers.
  trail.startColor = {color.r, color.g, color.b, 0.8f};
  trail.endColor = {color.r, color.g, color.b, 0.0f};
  slot = trail;
}

Prefab MakeModel(int index) {
  const CharacterInfo& info = kCharacters[index];
  // Capturing the index by value keeps the callback usable after this function has returned.
  return Prefab(std::string(info.modelName), [index](GameObject& root) {
    const CharacterInfo& character = kCharacters[index];
    root.AddComponent<Animator>().setRuntimeAnimatorController(RacerAnimatorController());
    BuildCharacterFigure(root.scene().CreateGameObject("body", &root.transform()), character);
    root.AddComponent<SkeletonPoser>().clips = CharacterFigureClips();
    ChangeAnimator& look = root.AddComponent<ChangeAnimator>();
    look.mainMenuAnimator = MenuAnimatorController();
    // The remainder keeps the id below the dance count, so characters share dances; with a count
    // of 4, index 6 would get dance 2.
    look.animationID = index % kMenuDanceCount;
    AddHandTrail(root, "LeftHandTrail", "HandL", character.trim, look.leftHandTrail);
    AddHandTrail(root, "RightHandTrail", "HandR", character.trim, look.rightHandTrail);
  });
}

}  // namespace

const std::array<CharacterInfo, kCharacterCount>& Characters() { return kCharacters; }

// There is no range check, so the id must be one of the enumerators.
const CharacterInfo& CharacterOf(ModelIDs id) { return kCharacters[static_cast<int>(id)]; }

const std::vector<Prefab>& CharacterModels() {
  // A function-local static is initialised once, even with concurrent first calls, so the returned
  // reference stays valid and refers to the same list.
  static const std::vector<Prefab> models = [] {
    std::vector<Prefab> list;
    for (int i = 0; i < kCharacterCount; ++i) list.push_back(MakeModel(i));
    return list;
  }();
  return models;
}

}  // namespace ll::game
