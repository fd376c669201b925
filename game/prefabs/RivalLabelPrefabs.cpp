#include "game/prefabs/RivalLabelPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/InterfaceKit.h"
#include "game/ui/RivalLabel.h"
#include "game/ui/RivalLabels.h"

namespace ll::game {
namespace {

// The rival labels' look, in reference px of the 1080×1920 portrait canvas (half that on a
// 540×960 phone screen), and where they show.
struct RivalLabelStyle {
  static constexpr const char* kCanvasName = "Rival Labels";
  static constexpr int kSortOrder = -1;  // beneath the race interface's canvas (order 0)
  static constexpr int kNameFontSize = 34;
  static constexpr int kRankFontSize = 46;  // bold: the interface draws 36 px and up bold
  static constexpr Color kNameColour{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kTagColour = InterfacePalette::kPanel;
  static constexpr Color kRankColour = InterfacePalette::kGold;
  static constexpr float kNameHeight = 48.0f;
  static constexpr float kRankHeight = 54.0f;
  static constexpr float kGlyphWidth = 0.6f;  // of the font size, an average character of the interface's font
  static constexpr float kTagPadding = 18.0f;
  static constexpr float kHeadHeight = 1.2f;    // units over a racer's centre: just above the figure's head
  static constexpr float kShowWithin = 35.0f;   // units from the camera
  static constexpr float kFadeDistance = 5.0f;  // units
  // The race interface's top row (level, progress bar and the big rank) ends 490 px below the
  // top; labels stay under it.
  static constexpr float kHudBand = 500.0f;
  static constexpr float kBandFade = 50.0f;
  static constexpr float kCrowdFadeSpeed = 10.0f;  // per s: a label gives way in a tenth of a second
  static constexpr float kCrowdMargin = 16.0f;
  // In a pack two rivals are often within a stride of each other: the label that shows stays
  // until another rival is clearly nearer, not at every change of lead by a hair.
  static constexpr float kFrontMargin = 1.5f;  // units
  static constexpr float kEdgeMargin = 12.0f;
  static constexpr float kEdgeFade = 40.0f;
};

using S = RivalLabelStyle;

RivalLabels& LabelCanvas(Scene& scene) {
  if (GameObject* existing = scene.Find(S::kCanvasName)) {
    if (RivalLabels* labels = existing->GetComponent<RivalLabels>()) return *labels;
  }
  GameObject& root = scene.CreateGameObject(S::kCanvasName);
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortOrder = S::kSortOrder;
  // Labels float over the course; a finger on one steers as if it were not there.
  root.AddComponent<CanvasGroup>().blocksRaycasts = false;
  RivalLabels& labels = root.AddComponent<RivalLabels>();
  labels.showWithin = S::kShowWithin;
  labels.fadeDistance = S::kFadeDistance;
  labels.hudBand = S::kHudBand;
  labels.bandFade = S::kBandFade;
  labels.crowdFadeSpeed = S::kCrowdFadeSpeed;
  labels.crowdMargin = S::kCrowdMargin;
  labels.frontMargin = S::kFrontMargin;
  labels.edgeMargin = S::kEdgeMargin;
  labels.edgeFade = S::kEdgeFade;
  return labels;
}

}  // namespace

RivalLabelParts SpawnRivalLabel(Scene& scene, GameObject& rival) {
  RivalLabels& canvas = LabelCanvas(scene);
  RectTransform& element = AddElement(canvas.transform(), rival.name() + " Label", {0.0f, 0.0f}, {0.0f, 0.0f},
                                      {0.0f, S::kNameHeight + S::kRankHeight}, {0.5f, 0.0f});
  Transform& t = element.transform();
  RectTransform& nameLine =
      AddElement(t, "NameLabel", {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, S::kNameHeight}, {0.5f, 1.0f});
  Image& tag = AddImage(nameLine, ImageShape::Rounded, S::kTagColour);
  tag.cornerRadius = S::kNameHeight * 0.5f;
  tag.raycastTarget = false;
  Text& name = AddText(nameLine, "", S::kNameFontSize, S::kNameColour);
  RectTransform& rankLine =
      AddElement(t, "PositionLabel", {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, S::kRankHeight}, {0.5f, 0.0f});
  Text& rank = AddText(rankLine, "", S::kRankFontSize, S::kRankColour);

  GameObject& object = element.gameObject();
  CanvasGroup& fade = object.AddComponent<CanvasGroup>();
  fade.alpha = 0.0f;  // until its first frame puts it on the head
  RivalLabel& label = object.AddComponent<RivalLabel>();
  label.rival = rival;
  label.fade = fade;
  label.name = name;
  label.rank = rank;
  label.headHeight = S::kHeadHeight;
  label.glyphWidth = S::kGlyphWidth;
  label.tagPadding = S::kTagPadding;
  canvas.labels.push_back(label);
  return {label, name, rank};
}

}  // namespace ll::game
