#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "game/audio/SoundManager.h"
#include "game/characters/ChangeAnimator.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MainMenuScene.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {

// A store that remembers every write, so a test can tell "written once" from "rewritten".
class WriteCountingStore final : public KeyValueStore {
 public:
  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  std::optional<std::int32_t> GetInt(std::string_view key) const override { return inner_.GetInt(key); }
  std::optional<std::string> GetString(std::string_view key) const override { return inner_.GetString(key); }
  void SetInt(std::string_view key, std::int32_t value) override {
    writes_.emplace_back(key, std::to_string(value));
    inner_.SetInt(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    writes_.emplace_back(key, value);
    inner_.SetString(key, value);
  }

  const MemoryStore::Entry* Find(const std::string& key) const {
    auto it = inner_.entries().find(key);
    return it == inner_.entries().end() ? nullptr : &it->second;
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : inner_.entries()) keys.push_back(key);
    return keys;
  }
  std::map<std::string, MemoryStore::Entry, std::less<>> Snapshot() const { return inner_.entries(); }
  int WritesOf(const std::string& key) const {
    int count = 0;
    for (const auto& write : writes_) count += write.first == key ? 1 : 0;
    return count;
  }
  std::size_t writeCount() const { return writes_.size(); }

 private:
  MemoryStore inner_;
  std::vector<std::pair<std::string, std::string>> writes_;
};

// The real main menu scene in a live engine, with its saved progress in a counting store: the
// scene is active under build index 0, as the build list loads it, and the level indices it
// may load are empty stand-ins.
class MenuFixture : public SceneFixture {
 protected:
  static constexpr int kLastLevelInBuild = 30;

  MenuFixture() {
    auto owned = std::make_unique<WriteCountingStore>();
    store = owned.get();
    PlayerPrefs::UseStore(std::move(owned));
    engine->GetOrAddSystem<AudioMixer>().SetDevice(
        std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
    engine->sceneManager().SetProvider([](int index) -> SceneDefinition {
      if (index == 0) return {"Main menu", [](Scene& s) { game::BuildMainMenuScene(s); }};
      if (index < 0 || index > kLastLevelInBuild) return {};
      return {"Level stand-in " + std::to_string(index), [](Scene&) {}};
    });
  }

  // Builds the menu and runs its start (the first frame).
  void OpenMenu() {
    scene = &engine->sceneManager().ResetToEmptyScene("Main menu", 0);
    menu = &game::BuildMainMenuScene(*scene);
    Frame();
  }
  // Opens the menu and lets its roster finish drawing (one entry per frame).
  void OpenMenuAndDrawRoster() {
    OpenMenu();
    Frames(game::kCharacterCount);
  }

  game::ChangeAnimator& Entry(game::ModelIDs id) { return *menu->allModels.at(static_cast<std::size_t>(id)); }
  bool ShowsLock(game::ModelIDs id) { return Entry(id).locker->gameObject().activeSelf(); }
  bool ShowsBanner(game::ModelIDs id) { return Entry(id).unlockedBanner->activeSelf(); }
  bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }
  bool UnlockButtonShown() { return Shown(menu->unlockButton); }

  // The model under the spawn point that is not on its way out.
  GameObject* DisplayModel() {
    GameObject* shown = nullptr;
    int live = 0;
    for (Transform* child : menu->spawnLocation->transform().children()) {
      if (child->gameObject().isDestroyRequested()) continue;
      shown = &child->gameObject();
      ++live;
    }
    return live == 1 ? shown : nullptr;
  }
  std::string DisplayName() {
    GameObject* model = DisplayModel();
    return model ? model->name() : std::string("(none or several)");
  }
  std::string DisplayNameOf(game::ModelIDs id) { return menu->modelsToSpawn.at(static_cast<std::size_t>(id)).name(); }

  // Presses a roster card as a finger would.
  bool PressCard(game::ModelIDs id) {
    return UIEventSystem::PressButton(std::string(game::CharacterOf(id).unlockKey) + "Card");
  }
  void Select(game::ModelIDs id) {
    ASSERT_TRUE(PressCard(id));
    Frame();
  }

  // Seconds of game time from now, frame by frame.
  void Wait(double seconds) {
    const double until = engine->time().time + seconds;
    while (engine->time().time < until) Frame();
  }
  // The back key (Escape), pressed and let go before the next frame, which sees it.
  void PressBackKey() {
    if (!keys) keys = &engine->GetOrAddSystem<InputSystem>().AddBackend<ScriptedInput>();
    keys->TapKey(KeyCode::Escape);
    Frame();
  }

  AudioSource& Click() { return *game::SoundManager::Instance->audioSource.at(3); }
  std::string CoinCounter() { return menu->coinInfo->text; }

  WriteCountingStore* store = nullptr;
  game::MainMenu* menu = nullptr;
  ScriptedInput* keys = nullptr;
};

}  // namespace ll::test
