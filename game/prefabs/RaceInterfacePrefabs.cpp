#include "game/prefabs/RaceInterfacePrefabs.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControllers.h"
#include "game/prefabs/DragGesturePrefabs.h"
#include "game/prefabs/InterfaceKit.h"
#include "game/prefabs/SettingsPrefabs.h"
#include "game/prefabs/SteeringPromptPrefabs.h"
#include "game/settings/SettingsWindow.h"
#include "game/ui/FocusPause.h"
#include "game/ui/ParticleControlScript.h"
#include "game/ui/UIManager.h"

namespace ll::game {

namespace {

// The race interface's look and feel, in reference px of the 1080×1920 portrait canvas.
struct RaceInterfaceStyle : InterfacePalette {
  static constexpr Color kTrack{1.0f, 1.0f, 1.0f, 0.25f};
  static constexpr Color kProgress{1.0f, 0.8f, 0.2f, 1.0f};
  static constexpr Color kHint{1.0f, 1.0f, 1.0f, 0.9f};
  static constexpr float kTopRow = -110.0f;  // px below the top edge
  // The waiting screen keeps to the course ahead, clear of the runner, its marker and the rivals
  // round it in the lower half: the start button under the coin counter, the hand's drag below it.
  static constexpr float kStartButtonTop = -410.0f;  // px below the top edge, the button's middle
  static constexpr Vector2 kStartButtonSize{660.0f, 160.0f};
  static constexpr float kHandHintTop = -600.0f;  // px below the top edge, the hand's middle
  static constexpr float kHandSize = 170.0f;
  static constexpr float kHandReach = 230.0f;            // px the fingertip drags either side of the middle
  static constexpr float kJoystickZoneHeight = 1250.0f;  // px from the bottom edge
  static constexpr float kJoystickRadius = 130.0f;       // px of finger travel for a full turn
  static constexpr float kPanelSlide = 320.0f;           // px the race panel waits above the screen
  static constexpr Vector2 kButtonSize{420.0f, 140.0f};
  static constexpr float kProgressRange = 100.0f;  // percent of the course, as the finish flag fills it
  // The race's coins, "+N", to the right of the coin counter while the end window is up.
  static constexpr float kGoldEarnedGap = 24.0f;  // px between the counter's edge and the text
  static constexpr Vector2 kGoldEarnedSize{300.0f, 110.0f};
  static constexpr int kGoldEarnedFontSize = 64;
};

// The coin shower's settings: screen px of the interface layer, seconds.
struct CoinShowerSettings {
  static constexpr float kFlightTime = 0.8f;      // s, every coin reaches the counter in this time
  static constexpr float kLifetime = 2.6f;        // s, longer than the scatter plus the flight
  static constexpr float kScatterSpeed = 420.0f;  // px/s out of the centre
  static constexpr float kScatterRadius = 40.0f;  // px around the centre where coins are born
  static constexpr float kCoinSize = 70.0f;       // px
  static constexpr int kCapacity = 64;            // more than the 53 coins of the best win
  static constexpr int kInterfaceLayer = 5;       // the layer interface objects live on
  static constexpr Color32 kCoinColour{255, 214, 64, 255};
};

using S = RaceInterfaceStyle;

Button& AddButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Color face,
                  const std::string& caption, UIManager& ui, void (UIManager::*handler)(),
                  Vector2 size = S::kButtonSize) {
  return AddPillButton(parent, name, anchor, position, size, face, caption, 56, ui, handler);
}

void AddJoystickZone(Transform& canvas, UIManager& ui) {
  RectTransform& zone =
      AddElement(canvas, "Joystick", {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, S::kJoystickZoneHeight}, {0.5f, 0.0f});
  auto& stick = zone.gameObject().AddComponent<FloatingJoystick>();
  stick.radius = S::kJoystickRadius;
  ui.joystick = stick;
}

void AddRacePanel(Transform& canvas, UIManager& ui) {
  RectTransform& panel = AddStretched(canvas, "RacePanel");
  UIControllers::Attach(panel.gameObject(), UIControllers::RacePanel(),
                        UIControllers::RacePanelMotions({0.0f, S::kPanelSlide}));
  ui.gameRunning = panel.gameObject().GetComponent<Animator>();
  Transform& p = panel.transform();

  AddText(AddElement(p, "LevelCaption", {0.5f, 1.0f}, {0.0f, S::kTopRow + 45.0f}, {400.0f, 60.0f}), "LEVEL", 40);
  ui.levelInfo =
      AddText(AddElement(p, "LevelInfo", {0.5f, 1.0f}, {0.0f, S::kTopRow - 15.0f}, {400.0f, 90.0f}), "1", 72);

  RectTransform& bar = AddElement(p, "ProgressBar", {0.5f, 1.0f}, {0.0f, S::kTopRow - 110.0f}, {620.0f, 36.0f});
  AddImage(bar, ImageShape::Rounded, S::kTrack).raycastTarget = false;
  RectTransform& fill = AddStretched(bar.transform(), "Fill");
  AddImage(fill, ImageShape::Rounded, S::kProgress).raycastTarget = false;
  auto& slider = bar.gameObject().AddComponent<Slider>();
  slider.setFillRect(&fill);
  slider.setRange(0.0f, S::kProgressRange);
  slider.setValue(0.0f);

  ui.playerPos = AddText(AddElement(p, "Position", {0.5f, 1.0f}, {0.0f, S::kTopRow - 270.0f}, {520.0f, 220.0f}), "1st",
                         150, S::kGold);

  Button& pause = AddButton(p, "PauseButton", {1.0f, 1.0f}, {-110.0f, S::kTopRow}, S::kOrange, "", ui,
                            &UIManager::ShoWPauseMenu, {120.0f, 120.0f});
  pause.GetComponent<Image>()->cornerRadius = 30.0f;
  AddIcon(AddElement(pause.transform(), "PauseIcon", {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f}), Icon::Pause);
  pause.gameObject().SetActive(false);
  ui.buttonPause = pause.gameObject();

  AddSteeringPrompt(p);
}

void AddCoinCounter(Transform& canvas, UIManager& ui, Ref<RectTransform>& coinIcon) {
  RectTransform& pill = AddElement(canvas, "CoinCounter", {0.0f, 1.0f}, {200.0f, S::kTopRow}, {320.0f, 110.0f});
  AddImage(pill, ImageShape::Rounded, S::kPanel).cornerRadius = 55.0f;
  RectTransform& icon = AddElement(pill.transform(), "CoinIcon", {0.0f, 0.5f}, {55.0f, 0.0f}, {90.0f, 90.0f});
  AddIcon(icon, Icon::Coin);
  coinIcon = icon;
  ui.coinInfo = AddText(AddElement(pill.transform(), "CoinInfo", {0.0f, 0.5f}, {190.0f, 0.0f}, {170.0f, 100.0f}), "0",
                        56, {}, TextAlignment::MiddleLeft);
  RectTransform& earned = AddElement(pill.transform(), "GoldEarned", {1.0f, 0.5f}, {S::kGoldEarnedGap, 0.0f},
                                     S::kGoldEarnedSize, {0.0f, 0.5f});
  ui.goldEarnedInfo = AddText(earned, "+0", S::kGoldEarnedFontSize, S::kGold, TextAlignment::MiddleLeft);
  earned.gameObject().SetActive(false);  // the end window shows it with the coin burst
  pill.gameObject().SetActive(false);    // the interface shows it when the scene starts
  ui.coinCounter = pill.gameObject();
}

void AddStartScreen(Transform& canvas, UIManager& ui) {
  Button& start = AddButton(canvas, "StartButton", {0.5f, 1.0f}, {0.0f, S::kStartButtonTop}, S::kGreen, "TAP TO START",
                            ui, &UIManager::StartGamePressed, S::kStartButtonSize);
  ui.gameStartButton = start.gameObject();
  // The one thing the player does in a race, shown before it: a finger dragging from side to side.
  ui.handUI = AddDragGesture(canvas, "HandHint", {0.5f, 1.0f}, {0.0f, S::kHandHintTop}, S::kHandSize, S::kHandReach,
                             {.hand = S::kHint, .track = S::kPanel, .chevrons = S::kHint})
                  .gameObject();
}

void AddPauseMenu(Transform& canvas, UIManager& ui) {
  RectTransform& panel = AddWindow(canvas, "PauseMenu", {760.0f, 720.0f});
  Transform& p = panel.transform();
  AddText(AddElement(p, "Title", {0.5f, 1.0f}, {0.0f, -120.0f}, {700.0f, 120.0f}), "PAUSED", 90);
  AddButton(p, "ResumeButton", {0.5f, 0.5f}, {0.0f, -20.0f}, S::kGreen, "RESUME", ui, &UIManager::ResumeGame);
  AddButton(p, "HomeButton", {0.5f, 0.5f}, {0.0f, -200.0f}, S::kBlue, "HOME", ui, &UIManager::ShowPopUp);
  ui.pauseMenu = WindowOf(panel);
  // Made after the pause menu, so it opens over it.
  SettingsWindow& settings = AddSettingsWindow(canvas);
  ui.settingsWindow = settings;
  // In the panel's top right corner, clear of the title.
  AddSettingsButton(p, "PauseSettingsButton", {1.0f, 1.0f}, {-75.0f, -75.0f}, settings);
}

void AddWarningPopUp(Transform& canvas, UIManager& ui) {
  RectTransform& panel = AddWindow(canvas, "PopUp", {860.0f, 600.0f});
  Transform& p = panel.transform();
  ui.popUpText = AddText(AddElement(p, "PopUpText", {0.5f, 1.0f}, {0.0f, -190.0f}, {760.0f, 260.0f}),
                         "You Will Lose Any Unsaved Progress!", 60);
  AddButton(p, "YesButton", {0.5f, 0.0f}, {-200.0f, 130.0f}, S::kRed, "YES", ui, &UIManager::GoToMainMenu,
            {340.0f, 140.0f});
  AddButton(p, "NoButton", {0.5f, 0.0f}, {200.0f, 130.0f}, S::kGreen, "NO", ui, &UIManager::ClosePopUp,
            {340.0f, 140.0f});
  ui.popUpMessageWindow = WindowOf(panel);
}

void AddEndWindow(Transform& canvas, UIManager& ui) {
  RectTransform& window = AddStretched(canvas, "EndWindow");
  AddImage(window, ImageShape::Solid, S::kBackdrop);
  Transform& w = window.transform();
  AddText(AddElement(w, "Title", {0.5f, 0.5f}, {0.0f, 560.0f}, {900.0f, 120.0f}), "FINISHED", 96, S::kGold);
  ui.endPlayerPosition =
      AddText(AddElement(w, "EndPosition", {0.5f, 0.5f}, {0.0f, 330.0f}, {700.0f, 300.0f}), "1st", 220, S::kGold);
  // No panel of its own behind the text: after a win the text is hidden, and an empty panel
  // would stay on screen. The window's backdrop keeps it readable.
  ui.infoTextWindow = AddText(AddElement(w, "InfoText", {0.5f, 0.5f}, {0.0f, 60.0f}, {880.0f, 180.0f}),
                              "Finish first to reach the next level!", 48);
  ui.nextButton =
      AddButton(w, "NextButton", {0.5f, 0.5f}, {0.0f, -200.0f}, S::kGreen, "NEXT", ui, &UIManager::LoadLevel)
          .gameObject();
  ui.retryButton =
      AddButton(w, "RetryButton", {0.5f, 0.5f}, {0.0f, -200.0f}, S::kOrange, "RETRY", ui, &UIManager::LoadLevel)
          .gameObject();
  AddButton(w, "EndHomeButton", {0.5f, 0.5f}, {0.0f, -380.0f}, S::kBlue, "MENU", ui, &UIManager::GoToMainMenu,
            {320.0f, 120.0f});
  window.gameObject().SetActive(false);
  ui.endGameWindow = window;
}

void AddCoinShower(Transform& canvas, UIManager& ui, const Ref<RectTransform>& coinIcon) {
  using C = CoinShowerSettings;
  GameObject& emitter = canvas.gameObject().scene().CreateGameObject("CoinExplosion", &canvas);
  emitter.setLayer(C::kInterfaceLayer);
  auto& ps = emitter.AddComponent<ParticleSystem>();
  ps.main().looping = false;
  ps.main().playOnAwake = false;
  ps.main().duration = C::kLifetime;
  ps.main().startLifetime = C::kLifetime;
  ps.main().startSpeed = C::kScatterSpeed;
  ps.main().startSize = C::kCoinSize;
  ps.main().startColor = C::kCoinColour;
  ps.main().maxParticles = C::kCapacity;
  ps.main().simulationSpace = ParticleSystemSimulationSpace::World;  // particles in screen px
  ps.emission().rateOverTime = 0.0f;
  ps.emission().SetBurst(0, ParticleBurst{0.0f, 0, 1, 0.01f});
  ps.shape().shapeType = ParticleSystemShapeType::Sphere;
  ps.shape().radius = C::kScatterRadius;
  auto& flight = emitter.AddComponent<ParticleControlScript>();
  flight.pTime = C::kFlightTime;
  flight.reachPos = coinIcon;
  emitter.SetActive(false);
  ui.coinExplosion = ps;
  ui.coinExplosionSettings = flight;
}

}  // namespace

UIManager& SpawnRaceInterface(Scene& scene) {
  Scene::BuildScope build(scene);
  GameObject& root = scene.CreateGameObject("Primary UI");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().setReferenceResolution(Canvas::kDefaultReferenceResolution);
  // The interface's own "In"/"Out" runs the state machine only: what leaves at the start is
  // switched off by the handlers themselves.
  root.AddComponent<Animator>().setRuntimeAnimatorController(UIControllers::Window());
  auto& ui = root.AddComponent<UIManager>();
  root.AddComponent<FocusPause>();
  Transform& canvas = root.transform();

  // The stick's zone first, so every button drawn later lies above it.
  AddJoystickZone(canvas, ui);
  AddRacePanel(canvas, ui);
  AddStartScreen(canvas, ui);
  AddEndWindow(canvas, ui);
  // Above the end window, which dims the race behind it, so the coins land on a bright counter.
  Ref<RectTransform> coinIcon;
  AddCoinCounter(canvas, ui, coinIcon);
  AddPauseMenu(canvas, ui);
  AddWarningPopUp(canvas, ui);
  AddCoinShower(canvas, ui, coinIcon);
  AddSaveTroubleNotice(canvas);
  return ui;
}

}  // namespace ll::game
