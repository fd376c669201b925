#include "tests/e2e/GameLaunch.h"

#include <stdlib.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PlayerSettings.h"
#include "engine/prefs/SettingsFile.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/autopilot/Autopilot.h"
#include "game/headless/HeadlessSession.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelSceneBuilder.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/UIManager.h"

namespace ll::test {
namespace {

constexpr std::int32_t kFirstLevel = 2;
constexpr double kLongestRaceSeconds = 180.0;      // s, far beyond any level's own time
constexpr double kLongestEndWindowSeconds = 12.0;  // s, end window at 3, count from 5, 159 coins at most

// The game's level scenes, with an empty scene where the main menu will be.
void InstallLevelsAndMenuStandIn(SceneManager& scenes) {
  scenes.SetProvider([](int buildIndex) -> SceneDefinition {
    if (buildIndex == GameLaunch::kMenuBuildIndex) return {"Main menu stand-in", [](Scene&) {}};
    if (buildIndex < game::kTrainingBuildIndex) return {};
    return {"Level " + std::to_string(buildIndex - 1),
            [buildIndex](Scene& scene) { game::BuildLevelSceneForIndex(scene, buildIndex); }};
  });
}

// Presses one button from its Update, once.
class ButtonPresser : public Behaviour {
 public:
  std::string button;
  std::optional<std::int32_t> goldAtPress;

  void Update() override {
    if (!enabled()) return;
    if (UIEventSystem::PressButton(button)) goldAtPress = PlayerPrefs::GetInt("Gold");
    setEnabled(false);
  }
};

}  // namespace

TempDataDirectory::TempDataDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ledgeline-progress-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDataDirectory::~TempDataDirectory() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDataDirectory::storeFile() const { return path_ / DataDirectory::kStoreFileName; }

GameLaunch::GameLaunch(const std::filesystem::path& dataDirectory, std::uint64_t seed) {
  engine_ = std::make_unique<Engine>(EngineSettings{.randomSeed = seed});
  PlayerPrefs::UseStore(DataDirectory::OpenStore(dataDirectory));
  PlayerSettings::Use(SettingsFile::InFolder(dataDirectory));
  engine_->GetOrAddSystem<AudioMixer>().SetDevice(
      std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
  input_ = &engine_->GetOrAddSystem<InputSystem>().AddBackend<ScriptedInput>();
  // A full-screen ad holds the game's time while it is up; this player closes each one as soon
  // as its countdown lets them.
  game::CloseAdsByThemselves();
  InstallLevelsAndMenuStandIn(engine_->sceneManager());
}

// The engine unloads its scenes before it closes its store: nothing written while the game shuts
// down is lost.
GameLaunch::~GameLaunch() { engine_.reset(); }

void GameLaunch::OpenSavedLevel() {
  const std::optional<std::int32_t> saved = PlayerPrefs::store().GetInt("LevelProgression");
  engine_->sceneManager().LoadNow(saved && *saved >= game::kTrainingBuildIndex ? *saved : kFirstLevel);
  Frame();
}

void GameLaunch::Frame() { engine_->Tick(kFrameSeconds); }

void GameLaunch::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void GameLaunch::RunUntil(double since, double seconds) {
  while (Now() < since + seconds) Frame();
}

double GameLaunch::Now() const { return engine_->time().time; }

bool GameLaunch::Press(const std::string& buttonName) { return UIEventSystem::PressButton(buttonName); }

// The key goes down in the first frame and up in the second, as a finger's tap does; a tap right
// after another one would otherwise go down a frame late.
std::optional<std::int32_t> GameLaunch::PressWithinAFrame(const std::string& buttonName) {
  // The presser goes to the persistent scene so that it can report after the scene it pressed in
  // was replaced.
  GameObject& object = engine_->sceneManager().persistentScene().CreateGameObject("Presser of " + buttonName);
  ButtonPresser& presser = object.AddComponent<ButtonPresser>();
  presser.button = buttonName;
  Frame();
  const std::optional<std::int32_t> gold = presser.goldAtPress;
  Object::Destroy(object);
  return gold;
}

void GameLaunch::BackKey() {
  input_->TapKey(KeyCode::Escape);
  Frames(2);
}

Scene& GameLaunch::scene() { return engine_->sceneManager().activeScene(); }

int GameLaunch::activeBuildIndex() { return scene().buildIndex(); }

game::UIManager& GameLaunch::ui() { return *game::UIManager::Instance; }

game::GameManager& GameLaunch::race() { return *game::GameManager::Instance; }

game::PlayerScript& GameLaunch::runner() { return *scene().FindObjectOfType<game::PlayerScript>(); }

bool GameLaunch::EndWindowShown() { return ui().endGameWindow && ui().endGameWindow->gameObject().activeInHierarchy(); }

void GameLaunch::EngageAutopilot() { game::Autopilot::TakeOver(scene(), runner()); }

double GameLaunch::RaceToTheFlag(RaceOutcome outcome) {
  if (!Press("StartButton")) return -1.0;
  EngageAutopilot();
  std::vector<Ref<game::Enemy>> rivals;
  for (game::Enemy* rival : scene().FindObjectsOfType<game::Enemy>()) rivals.emplace_back(*rival);
  // The flag takes a rival that reached it off the course.
  const auto aRivalFinished = [&rivals] {
    for (const Ref<game::Enemy>& rival : rivals) {
      if (rival && !rival->gameObject().activeSelf()) return true;
    }
    return false;
  };
  if (outcome == RaceOutcome::Win) {
    for (const Ref<game::Enemy>& rival : rivals) rival->canMove = false;
  } else {
    runner().canMove = false;
  }
  const double start = Now();
  while (!race().gameEnded && Now() < start + kLongestRaceSeconds) {
    Frame();
    if (outcome == RaceOutcome::Loss && !runner().canMove && aRivalFinished()) runner().canMove = true;
  }
  return race().gameEnded ? Now() : -1.0;
}

// The balance at the start plus the reward, held at the largest balance there is.
std::int32_t GameLaunch::CountedBalance() {
  const std::int64_t sum = std::int64_t{ui().GoldAtStart()} + ui().GoldEarned();
  return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

bool GameLaunch::WaitForTheCountToEnd() {
  const double start = Now();
  while (Now() < start + kLongestEndWindowSeconds) {
    if (EndWindowShown() && PlayerPrefs::GetInt("Gold") == CountedBalance()) return true;
    Frame();
  }
  return false;
}

FileLook LookAtFile(const std::filesystem::path& storeFile) {
  std::unique_ptr<SqliteStore> reader = SqliteStore::Open(storeFile);
  if (!reader) return {false, 0, false, 0};
  const std::optional<std::int32_t> gold = reader->GetInt("Gold");
  const std::optional<std::int32_t> level = reader->GetInt("LevelProgression");
  return {gold.has_value(), gold.value_or(0), level.has_value(), level.value_or(0)};
}

}  // namespace ll::test
