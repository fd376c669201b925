#include "game/menu/MainMenuScene.h"

#include <string>

#include "BuildSettings.h"
#include "engine/animation/Animator.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControllers.h"
#include "game/characters/ChangeAnimator.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/CharacterRoster.h"
#include "game/menu/AddressLines.h"
#include "game/menu/FigureOnCard.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuBackKey.h"
#include "game/menu/QuitQuestion.h"
#include "game/menu/RosterCard.h"
#include "game/menu/RosterPrices.h"
#include "game/prefabs/AdPrefabs.h"
#include "game/prefabs/InterfaceKit.h"
#include "game/prefabs/QuitQuestionPrefabs.h"
#include "game/prefabs/RaceScenePrefabs.h"
#include "game/prefabs/SettingsPrefabs.h"
#include "game/settings/SettingsWindow.h"

namespace ll::game {

namespace {

// The menu's look and feel, in reference px of the 1080×1920 portrait canvas, and where its 3D
// figures stand.
struct MenuStyle : InterfacePalette {
  static constexpr Color kGrey{0.45f, 0.48f, 0.55f, 1.0f};
  static constexpr Color kLock{1.0f, 1.0f, 1.0f, 0.95f};
  static constexpr Vector2 kCanvasSize = Canvas::kDefaultReferenceResolution;
  static constexpr float kTopRow = -110.0f;  // px below the top edge
  // The title's middle, as a share of the screen's height from the bottom: just under the feet of
  // the character on the stand, whose place on the screen goes with its height. On a 9:16 screen
  // 740 px below the top edge, as always; on a taller phone it keeps clear of the stand.
  static constexpr float kTitleHeightShare = 1.0f - 740.0f / kCanvasSize.y;
  static constexpr Vector2 kButtonSize{620.0f, 150.0f};
  static constexpr Vector2 kSmallButtonSize{440.0f, 110.0f};
  // The main window's column under the title, px above the bottom edge of a 9:16 screen: play,
  // characters, more coins and the row of privacy and reset, with the ad banner under them.
  static constexpr float kPlayRow = 900.0f;
  static constexpr float kCharactersRow = 700.0f;
  static constexpr float kMoreCoinsRow = 520.0f;
  static constexpr float kSmallButtonRow = 350.0f;
  // A taller screen keeps the canvas's width and grows its height. The stand and the title keep
  // their shares of it, so the height gained opens under the title; it is shared evenly among the
  // five gaps between the title, play, characters, more coins, the small row and the banner, so
  // no wide empty band opens anywhere. A piece k gaps above the banner rises by k fifths of it.
  static constexpr float kColumnGaps = 5.0f;
  static constexpr float kColumnGapShare = kTitleHeightShare / kColumnGaps;

  // The play button: "Play" over the level it starts.
  static constexpr Vector2 kPlayButtonSize{660.0f, 190.0f};
  static constexpr int kPlayFont = 80;
  static constexpr float kPlayCaptionRaise = 26.0f;  // px above the button's middle
  static constexpr Vector2 kPlayLevelPosition{0.0f, -52.0f};
  static constexpr int kPlayLevelFont = 44;

  // The small windows over the menu and the reset's confirmation.
  static constexpr Vector2 kQuestionSize{860.0f, 600.0f};
  static constexpr Vector2 kQuestionTextSize{800.0f, 280.0f};
  static constexpr int kQuestionFont = 50;
  static constexpr Vector2 kAnswerSize{340.0f, 140.0f};
  // Under the reset, clear of the ad banner along the bottom edge (px above it on a 9:16 screen):
  // two lines between the two, half a gap of the column above the banner.
  static constexpr float kToastRow = 232.0f;
  static constexpr float kToastGapsAboveBanner = 0.5f;
  static constexpr Vector2 kToastSize{740.0f, 104.0f};
  static constexpr Color kToast{0.13f, 0.15f, 0.22f, 0.92f};
  static constexpr int kToastFont = 36;
  static constexpr Vector2 kPrivacySize{900.0f, 600.0f};
  static constexpr int kPrivacyFont = 48;
  static constexpr int kAddressFont = 40;
  static constexpr std::size_t kAddressLineLength = 34;  // characters of the address on one line of the pop-up

  // The display model stands in the upper screen, above the windows' controls.
  static constexpr Vector2 kDisplayCentre{540.0f, 1500.0f};  // px from the bottom left
  static constexpr float kDisplayHeight = 330.0f;            // px, feet to head
  static constexpr float kDisplayDistance = 10.0f;           // units in front of the camera
  static constexpr float kCameraFieldOfView = 50.0f;         // degrees, vertical

  // The roster: four columns of cards under the display model, 250 × 210 px on a 9:16 screen.
  static constexpr int kColumns = 4;
  static constexpr int kRows = (kCharacterCount + kColumns - 1) / kColumns;
  static constexpr Vector2 kCardSize{250.0f, 210.0f};
  static constexpr Vector2 kCardPitch{262.0f, 222.0f};
  static constexpr float kCardGap = kCardPitch.y - kCardSize.y;  // px between two rows
  // The grid's top edge as a share of the screen's height from the bottom, under the character's
  // stand as the title is: 620 px below the top edge on a 9:16 screen. Its bottom edge stays where
  // a 9:16 screen has it, clear of the ad banner, so on a taller screen the cards grow taller and
  // the grid fills the height instead of leaving an empty band above the banner.
  static constexpr float kGridTopShare = 1.0f - 620.0f / kCanvasSize.y;
  static constexpr float kGridHeightOnPhone = kRows * kCardSize.y + (kRows - 1) * kCardGap;
  static constexpr float kGridBottom = kGridTopShare * kCanvasSize.y - kGridHeightOnPhone;  // px above the edge
  // The figure stands on the card's stage, from the top of its name line to its top edge, and
  // grows with it on a taller card.
  static constexpr float kRosterFigureDistance = 6.0f;       // units in front of the camera
  static constexpr float kRosterFigureShare = 0.8f;          // of the stage's height
  static constexpr Vector2 kRosterFigurePoint{0.5f, 0.39f};  // on the stage, its feet just above the name
  // The card's bottom row, under the figure's feet: the price on the left, and on the right the
  // lock of a locked character or the badge of an owned one, so an owned card shows both.
  static constexpr float kCardRowRaise = 30.0f;  // px from the card's bottom edge to the row's middle
  static constexpr float kCardRowInset = 12.0f;  // px from the card's side edges
  // The character's name on a line of its own over the bottom row, at the figure's feet, bold so
  // it reads at a phone's size, and small enough that the longest ("Volleyball Player") fits the
  // card's width.
  static constexpr float kNameRaise = 68.0f;  // px from the card's bottom edge to the line's middle
  static constexpr float kNameHeight = 28.0f;
  static constexpr float kNameTop = kNameRaise + kNameHeight * 0.5f;  // px from the card's bottom edge
  static constexpr int kNameFont = 22;
  static constexpr Vector2 kPriceSize{100.0f, 44.0f};
  static constexpr int kPriceFont = 32;
  static constexpr Vector2 kBadgeSize{118.0f, 40.0f};
  static constexpr int kBadgeFont = 24;
  static constexpr Vector2 kLockSize{46.0f, 46.0f};
};

using S = MenuStyle;

// Where a piece of the main window's column goes: `gapsAboveBanner` of the column's gaps above the
// banner, `x` px beside the middle, and `row` px above the bottom edge on a 9:16 screen. Its anchor
// rises with a tall screen's height by as many shares of a gap, and its position takes off what
// the share adds on a 9:16 screen.
struct ColumnPlace {
  Vector2 anchor;
  Vector2 position;
};
constexpr ColumnPlace InColumn(float x, float row, float gapsAboveBanner) {
  const float share = S::kColumnGapShare * gapsAboveBanner;
  return {{0.5f, share}, {x, row - share * S::kCanvasSize.y}};
}

constexpr float kFigureHeight = 4.4f;             // model units from the feet to the top of the head
constexpr float kFigureCentreAboveOrigin = 0.2f;  // model units: the origin sits below mid-height
constexpr const char* kNotEnoughCoins = "Not enough coins! Win races or watch an ad for more.";
// The reset puts the training course next and keeps everything else: the button, its question
// and its confirmation each say so.
constexpr const char* kReplayTrainingCaption = "Replay training";
constexpr const char* kReplayTrainingQuestion = "Replay the training course?\nYour coins and characters are kept.";
constexpr const char* kReplayTrainingDone = "Training course next\nCoins and characters kept";

Button& AddButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Color face,
                  const std::string& caption, MainMenu& menu, void (MainMenu::*handler)(),
                  Vector2 size = S::kButtonSize, int fontSize = 60) {
  return AddPillButton(parent, name, anchor, position, size, face, caption, fontSize, menu, handler);
}

// A menu screen that slides sideways on "MoveIn" and "MoveOut".
RectTransform& AddScreen(Transform& canvas, const std::string& name, bool startsOnScreen, Vector2 offScreenOffset) {
  RectTransform& screen = AddStretched(canvas, name);
  UIControllers::Attach(screen.gameObject(), UIControllers::Menu(startsOnScreen),
                        UIControllers::MenuMotions(offScreenOffset));
  return screen;
}

Camera& SpawnMenuCamera(Scene& scene) {
  GameObject& object = scene.CreateGameObject("Main Camera");
  Camera& camera = object.AddComponent<Camera>();
  camera.fieldOfView = S::kCameraFieldOfView;
  return camera;
}

void SpawnMenuLight(Scene& scene) {
  GameObject& object = scene.CreateGameObject("Directional Light");
  // From above and behind the camera, so the figures' faces are lit.
  object.transform().setRotation(AngleAxis(20.0f, kUp) * AngleAxis(40.0f, kRight));
  object.AddComponent<Light>();
}

// Display templates: the level scenes' character models, dressed for the menu already, so the
// cheer that greets a model put on display is not lost when it starts. Their names are the
// characters' display names, as the acknowledgement window asks about them.
std::vector<Prefab> DisplayTemplates() {
  std::vector<Prefab> templates;
  for (int i = 0; i < kCharacterCount; ++i) {
    const Prefab& model = CharacterModels()[static_cast<std::size_t>(i)];
    const std::string name(Characters()[static_cast<std::size_t>(i)].displayName);
    templates.emplace_back(name, [model](GameObject& root) {
      model.Build(root);
      if (Animator* animator = root.GetComponent<Animator>()) {
        animator->setRuntimeAnimatorController(MenuAnimatorController());
      }
    });
  }
  return templates;
}

// The spawn point where the chosen character is shown, standing on a pedestal, with a
// placeholder that the menu's start replaces.
GameObject& SpawnDisplayPoint(Scene& scene, const Camera& camera) {
  const Vector2 screen = S::kCanvasSize;
  const float scale =
      S::kDisplayHeight * FigureOnCard::UnitsPerPixel(camera, screen.y, S::kDisplayDistance) / kFigureHeight;
  Vector3 centre = FigureOnCard::WorldPointAt(camera, S::kDisplayCentre, screen, S::kDisplayDistance);
  centre -= camera.transform().up() * (kFigureCentreAboveOrigin * scale);

  GameObject& spawn = scene.CreateGameObject("SpawnLocation");
  spawn.transform().setPosition(centre);
  spawn.transform().setRotation(camera.transform().rotation() * AngleAxis(180.0f, kUp));
  spawn.transform().setLocalScale(Vector3(scale));

  GameObject& placeholder = scene.CreateGameObject("Placeholder", &spawn.transform());
  auto& shape = placeholder.AddComponent<MeshRenderer>();
  shape.mesh = PrimitiveMesh::Capsule;
  shape.material.color = S::kGrey;
  placeholder.transform().setLocalScale({1.2f, 2.0f, 1.2f});

  GameObject& pedestal = scene.CreateGameObject("Pedestal");
  pedestal.transform().setPosition(centre - camera.transform().up() * (2.05f * scale));
  pedestal.transform().setLocalScale(Vector3(3.2f, 0.12f, 3.2f) * scale);
  auto& top = pedestal.AddComponent<MeshRenderer>();
  top.mesh = PrimitiveMesh::Cylinder;
  top.material.color = S::kGold;
  return spawn;
}

void AddCoinCounter(Transform& canvas, MainMenu& menu) {
  RectTransform& pill = AddElement(canvas, "CoinCounter", {0.0f, 1.0f}, {200.0f, S::kTopRow}, {320.0f, 110.0f});
  AddImage(pill, ImageShape::Rounded, S::kPanel).cornerRadius = 55.0f;
  AddIcon(AddElement(pill.transform(), "CoinIcon", {0.0f, 0.5f}, {55.0f, 0.0f}, {90.0f, 90.0f}), Icon::Coin);
  menu.coinInfo = AddText(AddElement(pill.transform(), "CoinInfo", {0.0f, 0.5f}, {190.0f, 0.0f}, {170.0f, 100.0f}), "0",
                          56, {}, TextAlignment::MiddleLeft);
}

void AddMainWindow(Transform& canvas, MainMenu& menu) {
  RectTransform& window = AddScreen(canvas, "MainWindow", true, {-S::kCanvasSize.x, 0.0f});
  menu.mainMenuWindow = window.gameObject().GetComponent<Animator>();
  Transform& w = window.transform();
  AddText(AddElement(w, "Title", {0.5f, S::kTitleHeightShare}, {0.0f, 0.0f}, {1000.0f, 150.0f}), "LEDGELINE", 130,
          S::kGold);
  const ColumnPlace playPlace = InColumn(0.0f, S::kPlayRow, 4.0f);
  Button& play = AddButton(w, "PlayButton", playPlace.anchor, playPlace.position, S::kGreen, "Play", menu,
                           &MainMenu::LoadLevel, S::kPlayButtonSize, S::kPlayFont);
  if (Transform* label = play.transform().Find("Label")) {
    if (auto* rect = label->gameObject().GetComponent<RectTransform>()) {
      rect->setAnchoredPosition({0.0f, S::kPlayCaptionRaise});
    }
  }
  menu.playLevelInfo = AddText(AddElement(play.transform(), "LevelInfo", {0.5f, 0.5f}, S::kPlayLevelPosition,
                                          {S::kPlayButtonSize.x - 80.0f, 60.0f}),
                               "", S::kPlayLevelFont);
  const ColumnPlace charactersPlace = InColumn(0.0f, S::kCharactersRow, 3.0f);
  AddButton(w, "CharactersButton", charactersPlace.anchor, charactersPlace.position, S::kBlue, "Characters", menu,
            &MainMenu::EnableCharacterSelectionWindow);
  const ColumnPlace moreCoinsPlace = InColumn(0.0f, S::kMoreCoinsRow, 2.0f);
  Button& moreCoins = AddButton(w, "MoreCoinsButton", moreCoinsPlace.anchor, moreCoinsPlace.position, S::kOrange,
                                "More coins", menu, &MainMenu::ShowPopupMorecoins);
  AddIcon(AddElement(moreCoins.transform(), "CoinIcon", {0.0f, 0.5f}, {75.0f, 0.0f}, {90.0f, 90.0f}), Icon::Coin);
  // The caption moves right by half the icon's width so the two sit apart as one group.
  if (Transform* label = moreCoins.transform().Find("Label")) {
    if (auto* rect = label->gameObject().GetComponent<RectTransform>()) rect->setAnchoredPosition({45.0f, 0.0f});
  }
  const ColumnPlace privacyPlace = InColumn(-235.0f, S::kSmallButtonRow, 1.0f);
  AddButton(w, "PrivacyButton", privacyPlace.anchor, privacyPlace.position, S::kGrey, "Privacy policy", menu,
            &MainMenu::PP, S::kSmallButtonSize, 44);
  const ColumnPlace resetPlace = InColumn(235.0f, S::kSmallButtonRow, 1.0f);
  AddButton(w, "ResetButton", resetPlace.anchor, resetPlace.position, S::kGrey, kReplayTrainingCaption, menu,
            &MainMenu::AskToReplayTraining, S::kSmallButtonSize, 44);
}

// A roster card in its column and row of the grid, fixed in width and sharing the grid's height
// with the other rows: each row takes an equal share of it, less its part of the gaps between rows.
RectTransform& AddCard(Transform& grid, const std::string& name, int index) {
  const int column = index % S::kColumns, row = index / S::kColumns;
  const float rowShare = 1.0f / static_cast<float>(S::kRows);
  RectTransform& card = AddElement(grid, name, {0.0f, 1.0f}, {}, S::kCardSize, {0.5f, 1.0f});
  card.setAnchorMin({0.0f, 1.0f - (row + 1) * rowShare});
  card.setAnchorMax({0.0f, 1.0f - row * rowShare});
  card.setSizeDelta({S::kCardSize.x, -S::kCardGap * (S::kRows - 1) * rowShare});
  card.setAnchoredPosition({S::kCardSize.x * 0.5f + column * S::kCardPitch.x, -S::kCardGap * row * rowShare});
  return card;
}

// One roster entry: a card in the grid with its price, its lock icon (locked) or badge (owned,
// selected) along the bottom, the character's display name above them, and the character's own
// animated figure standing on it. The figure's object carries the character's saved key as its
// name; the card shows the display template's name, the one the unlock question asks about.
ChangeAnimator& AddRosterEntry(Transform& grid, Transform& figures, Camera& camera, MainMenu& menu, int index) {
  const auto id = static_cast<ModelIDs>(index);
  const CharacterInfo& character = CharacterOf(id);
  const std::string key(character.unlockKey);
  RectTransform& card = AddCard(grid, key + "Card", index);
  Image& face = AddImage(card, ImageShape::Rounded, RosterCardStyle::kCard);
  face.cornerRadius = 28.0f;
  Transform& c = card.transform();
  RectTransform& badge =
      AddElement(c, "Badge", {1.0f, 0.0f}, {-S::kCardRowInset, S::kCardRowRaise}, S::kBadgeSize, {1.0f, 0.5f});
  Image& badgeFace = AddImage(badge, ImageShape::Rounded, RosterCardStyle::kOwnedBadge);
  badgeFace.cornerRadius = S::kBadgeSize.y * 0.5f;
  badgeFace.raycastTarget = false;
  Text& badgeLabel = AddText(AddStretched(badge.transform(), "Label"), RosterCardStyle::kOwnedLabel, S::kBadgeFont);
  RectTransform& lock =
      AddElement(c, "Lock", {1.0f, 0.0f}, {-S::kCardRowInset, S::kCardRowRaise}, S::kLockSize, {1.0f, 0.5f});
  AddIcon(lock, Icon::Lock, S::kLock);
  // The roster entry writes its price here when it starts.
  Text& price =
      AddText(AddElement(c, "Price", {0.0f, 0.0f}, {S::kCardRowInset, S::kCardRowRaise}, S::kPriceSize, {0.0f, 0.5f}),
              "", S::kPriceFont, S::kGold, TextAlignment::MiddleLeft);
  price.fontStyle = FontStyle::Bold;  // as bold as the price over the unlock button, at half its size
  const Vector2 nameSize{S::kCardSize.x - 2.0f * S::kCardRowInset, S::kNameHeight};
  Text& name = AddText(AddElement(c, "Name", {0.5f, 0.0f}, {0.0f, S::kNameRaise}, nameSize),
                       menu.modelsToSpawn.at(static_cast<std::size_t>(index)).name(), S::kNameFont);
  name.fontStyle = FontStyle::Bold;
  // Where the figure stands: the card above its name line.
  RectTransform& stage = AddStretched(c, "Stage");
  stage.setSizeDelta({0.0f, -S::kNameTop});
  stage.setAnchoredPosition({0.0f, S::kNameTop * 0.5f});

  const Prefab& model = CharacterModels()[static_cast<std::size_t>(index)];
  GameObject& figure = card.gameObject().scene().Instantiate(model, &figures);
  figure.setName(key);
  auto& onCard = figure.AddComponent<FigureOnCard>();
  onCard.card = stage;
  onCard.view = camera;
  onCard.distance = S::kRosterFigureDistance;
  onCard.figureHeight = kFigureHeight;
  onCard.heightShare = S::kRosterFigureShare;
  onCard.cardPoint = S::kRosterFigurePoint;

  ChangeAnimator& entry = *figure.GetComponent<ChangeAnimator>();
  entry.locker = lock.gameObject().GetComponent<Image>();
  entry.unlockedBanner = badge.gameObject();
  entry.costToUnlock = RosterPrices::Of(id);
  entry.textCost = price;

  auto& labels = card.gameObject().AddComponent<RosterCard>();
  labels.face = face;
  labels.badge = badge.gameObject();
  labels.badgeFace = badgeFace;
  labels.badgeLabel = badgeLabel;
  menu.rosterCards.push_back(labels);

  const Ref<MainMenu> handle(menu);
  const Ref<ChangeAnimator> entryHandle(entry);
  const MainMenu::SelectionHandler handler = MainMenu::HandlerOf(id);
  card.gameObject().AddComponent<Button>().onClick().AddListener([handle, entryHandle, handler] {
    if (handle && entryHandle) (handle.get()->*handler)(*entryHandle);
  });
  return entry;
}

void AddSelectionWindow(Transform& canvas, Camera& camera, MainMenu& menu) {
  RectTransform& window = AddScreen(canvas, "CharacterSelectionWindow", false, {S::kCanvasSize.x, 0.0f});
  menu.CharacterSelectionWindow = window.gameObject().GetComponent<Animator>();
  Transform& w = window.transform();
  AddText(AddElement(w, "Title", {0.0f, 1.0f}, {200.0f, -250.0f}, {360.0f, 90.0f}), "Characters", 52);
  AddButton(w, "BackButton", {1.0f, 1.0f}, {-150.0f, S::kTopRow}, S::kBlue, "Back", menu, &MainMenu::GoBackToMainMenu,
            {220.0f, 110.0f}, 48);

  menu.unlockCost =
      AddText(AddElement(w, "UnlockCost", {0.5f, 1.0f}, {330.0f, -330.0f}, {300.0f, 90.0f}), "", 72, S::kGold);
  Button& unlock = AddButton(w, "UnlockButton", {0.5f, 1.0f}, {330.0f, -460.0f}, S::kGreen, "Unlock", menu,
                             &MainMenu::ToggleAcknowledgement, {300.0f, 120.0f}, 56);
  menu.unlockButton = unlock.gameObject();

  const float gridWidth = S::kCardSize.x + (S::kColumns - 1) * S::kCardPitch.x;
  RectTransform& grid =
      AddElement(w, "Roster", {0.5f, S::kGridTopShare}, {0.0f, 0.0f}, {gridWidth, 0.0f}, {0.5f, 1.0f});
  grid.setAnchorMin({0.5f, 0.0f});  // down to the bottom edge, less the grid's bottom margin
  grid.setSizeDelta({gridWidth, -S::kGridBottom});
  GameObject& figures = window.gameObject().scene().CreateGameObject("RosterFigures");
  for (int i = 0; i < kCharacterCount; ++i) {
    menu.allModels.push_back(AddRosterEntry(grid.transform(), figures.transform(), camera, menu, i));
  }
}

void AddAcknowledgementWindow(Transform& canvas, MainMenu& menu) {
  RectTransform& panel = AddWindow(canvas, "AcknowledgementWindow", {860.0f, 560.0f});
  Transform& p = panel.transform();
  menu.unlockInfo =
      AddText(AddElement(p, "UnlockInfo", {0.5f, 1.0f}, {0.0f, -170.0f}, {780.0f, 220.0f}), "Unlock?", 64);
  AddButton(p, "UnlockYesButton", {0.5f, 0.0f}, {-200.0f, 120.0f}, S::kGreen, "Yes", menu, &MainMenu::Unlock,
            {340.0f, 140.0f});
  AddButton(p, "UnlockNoButton", {0.5f, 0.0f}, {200.0f, 120.0f}, S::kRed, "No", menu, &MainMenu::ToggleAcknowledgement,
            {340.0f, 140.0f});
  GameObject& window = WindowOf(panel);
  menu.acknowledgementGameObject = window;
  menu.acknowledgementAnimator = window.GetComponent<Animator>();
}

// Asks before the reset: the level moves back to the training course, nothing else changes.
void AddResetQuestion(Transform& canvas, MainMenu& menu) {
  RectTransform& panel = AddWindow(canvas, "ResetQuestion", S::kQuestionSize);
  Transform& p = panel.transform();
  AddText(AddElement(p, "Question", {0.5f, 1.0f}, {0.0f, -190.0f}, S::kQuestionTextSize), kReplayTrainingQuestion,
          S::kQuestionFont);
  AddButton(p, "ResetReplayButton", {0.5f, 0.0f}, {-200.0f, 120.0f}, S::kGreen, "Replay", menu,
            &MainMenu::ReplayTraining, S::kAnswerSize);
  AddButton(p, "ResetCancelButton", {0.5f, 0.0f}, {200.0f, 120.0f}, S::kGrey, "Cancel", menu,
            &MainMenu::CancelReplayTraining, S::kAnswerSize);
  menu.resetQuestion = WindowOf(panel);
}

// Says that the reset is done, near the button that asked for it; touches pass through it.
void AddResetDoneToast(Transform& canvas, MainMenu& menu) {
  const ColumnPlace place = InColumn(0.0f, S::kToastRow, S::kToastGapsAboveBanner);
  RectTransform& toast = AddElement(canvas, "ResetDoneToast", place.anchor, place.position, S::kToastSize);
  Image& face = AddImage(toast, ImageShape::Rounded, S::kToast);
  face.cornerRadius = S::kToastSize.y * 0.5f;
  face.raycastTarget = false;
  AddText(AddStretched(toast.transform(), "Message"), kReplayTrainingDone, S::kToastFont);
  UIControllers::Attach(toast.gameObject(), UIControllers::Window(), UIControllers::WindowMotions());
  toast.gameObject().SetActive(false);
  menu.resetDoneToast = toast.gameObject();
}

// Where no browser opens, the privacy policy's address for the player to read.
void AddPrivacyPopUp(Transform& canvas, MainMenu& menu) {
  RectTransform& panel = AddWindow(canvas, "PrivacyPopUp", S::kPrivacySize);
  Transform& p = panel.transform();
  AddText(AddElement(p, "Message", {0.5f, 1.0f}, {0.0f, -150.0f}, {800.0f, 200.0f}),
          "No browser could be opened. The privacy policy is at:", S::kPrivacyFont);
  menu.privacyAddress =
      AddText(AddElement(p, "Address", {0.5f, 0.5f}, {0.0f, 10.0f}, {840.0f, 150.0f}),
              AddressInLines(build_settings::kPrivacyPolicyUrl, S::kAddressLineLength), S::kAddressFont, S::kGold);
  AddButton(p, "PrivacyOkButton", {0.5f, 0.0f}, {0.0f, 110.0f}, S::kGreen, "OK", menu, &MainMenu::ClosePrivacyPopUp,
            {300.0f, 130.0f});
  menu.privacyPopUp = WindowOf(panel);
}

// A purchase pop-up with its message and a button that closes it before its time is up.
Text& AddPurchasePopUp(Transform& canvas, const std::string& name, const std::string& buttonName,
                       const std::string& message, MainMenu& menu, Ref<GameObject>& window) {
  RectTransform& panel = AddWindow(canvas, name, {860.0f, 500.0f});
  Transform& p = panel.transform();
  Text& text = AddText(AddElement(p, "Message", {0.5f, 1.0f}, {0.0f, -160.0f}, {780.0f, 240.0f}), message, 56);
  AddButton(p, buttonName, {0.5f, 0.0f}, {0.0f, 110.0f}, S::kGreen, "OK", menu, &MainMenu::PopUpClose,
            {300.0f, 130.0f});
  window = WindowOf(panel);
  return text;
}

// The settings window, opened by a gear at the main window's top right, clear of the coin counter
// on the left; the gear slides away with the main window when the character window comes.
void AddSettings(Transform& canvas, MainMenu& menu) {
  SettingsWindow& settings = AddSettingsWindow(canvas);
  menu.settingsWindow = settings;
  if (Transform* mainWindow = canvas.Find("MainWindow")) {
    AddSettingsButton(*mainWindow, "SettingsButton", {1.0f, 1.0f}, {-110.0f, S::kTopRow}, settings);
  }
}

// The back key works the menu's windows and, on the main window, asks the quit question.
void AddBackKey(Scene& scene, MainMenu& menu, QuitQuestion& quitQuestion) {
  auto& backKey = scene.CreateGameObject("MenuBackKey").AddComponent<MenuBackKey>();
  backKey.menu = menu;
  backKey.quitQuestion = quitQuestion;
}

}  // namespace

MainMenu& BuildMainMenuScene(Scene& scene) {
  Scene::BuildScope build(scene);  // fields first, then Awake
  Camera& camera = SpawnMenuCamera(scene);
  SpawnMenuLight(scene);
  SpawnSoundManager(scene);

  GameObject& menuObject = scene.CreateGameObject("MainMenu");
  MainMenu& menu = menuObject.AddComponent<MainMenu>();
  menu.spawnLocation = SpawnDisplayPoint(scene, camera);
  menu.modelsToSpawn = DisplayTemplates();

  GameObject& root = scene.CreateGameObject("Menu UI");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().setReferenceResolution(Canvas::kDefaultReferenceResolution);
  Transform& canvas = root.transform();
  AddMainWindow(canvas, menu);
  AddSelectionWindow(canvas, camera, menu);
  AddCoinCounter(canvas, menu);
  AddAcknowledgementWindow(canvas, menu);
  menu.popUpMessageText = AddPurchasePopUp(canvas, "NotEnoughCoinsPopUp", "NotEnoughCoinsOkButton", kNotEnoughCoins,
                                           menu, menu.popUpMessage);
  menu.popUpMessage2Text = AddPurchasePopUp(canvas, "UnlockedPopUp", "UnlockedOkButton", "", menu, menu.popUpMessage2);
  AddResetQuestion(canvas, menu);
  AddResetDoneToast(canvas, menu);
  AddPrivacyPopUp(canvas, menu);
  AddSettings(canvas, menu);
  AddBackKey(scene, menu, AddQuitQuestion(canvas));
  RectTransform& canvasRect = *root.GetComponent<RectTransform>();
  menu.popupMoreCoins = SpawnMoreCoinsPopup(canvasRect);
  menu.popupTyForWatchingAd = SpawnThankYouPopup(canvasRect);
  AddSaveTroubleNotice(canvas);
  SpawnRewards(scene, menu);
  SpawnAdService(scene);
  return menu;
}

}  // namespace ll::game
