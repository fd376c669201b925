#pragma once
#include <memory>

#include "engine/prefs/SettingsFile.h"

namespace ll {

// The current engine's settings file. Until the app chooses where the settings are kept, they
// live in memory and go with their engine, as they do in tests.
class PlayerSettings {
 public:
  static SettingsFile& file();
  // Replaces the current engine's settings; null puts fresh ones in memory in their place.
  static void Use(std::shared_ptr<SettingsFile> file);
};

}  // namespace ll
