/*
 * Holds the current engine's SettingsFile and hands out a reference to it; Use turns null into a
 * fresh in-memory one, so file() can dereference the pointer unchecked.
 */
#include "engine/prefs/PlayerSettings.h"

#include "engine/core/Engine.h"

namespace ll {
namespace {

struct SettingsState final : EngineSystem {
  std::shared_ptr<SettingsFile> file = std::make_shared<SettingsFile>();
};

std::shared_ptr<SettingsFile>& CurrentFile() { return Engine::CurrentSystem<SettingsState>("PlayerSettings").file; }

}  // namespace

SettingsFile& PlayerSettings::file() { return *CurrentFile(); }

void PlayerSettings::Use(std::shared_ptr<SettingsFile> file) {
  CurrentFile() = file ? std::move(file) : std::make_shared<SettingsFile>();
}

}  // namespace ll
