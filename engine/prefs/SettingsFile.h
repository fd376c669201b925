#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ll {

// One named on/off value of the settings.
struct NamedSwitch {
  std::string_view name;
  bool on = true;
};

// The player's settings, kept apart from the saved progress in a small file of their own: a JSON
// object of named switches ({"music": true, ...}). The engine names none of them; the game does.
// The file is read once, when the settings are first asked about, and written whole after every
// change in one step a crash cannot tear. Names the file holds that nobody asks about are kept
// and written back. Main thread only.
class SettingsFile {
 public:
  static constexpr const char* kFileName = "settings.json";

  // What the first read found.
  enum class Found {
    Settings,  // a sound file: its switches are the player's
    Nothing,   // no file yet (a first start), or settings that live in memory
    Unusable,  // a damaged file, moved aside, or one that cannot be read, left where it is; one
               // error line has said which
  };

  // Where desktop programs keep their settings: $XDG_CONFIG_HOME/ledgeline, else
  // ~/.config/ledgeline; empty when no home is known.
  static std::filesystem::path DefaultFolder();
  // The same rule over given variable values (null when unset).
  static std::filesystem::path ResolveFolder(const char* xdgConfigHome, const char* home);
  // The settings kept in `folder`/settings.json (made when first written). With no folder known
  // (empty), one error line and settings in memory for this run.
  static std::unique_ptr<SettingsFile> InFolder(const std::filesystem::path& folder);

  // Settings in memory only, quietly: tests, and runs that neither sound nor vibrate.
  SettingsFile() = default;
  // Settings kept in `file`; nothing is read until they are first asked about.
  explicit SettingsFile(std::filesystem::path file);

  // What the first read found, handed out once: whoever takes it decides what stands in for a
  // missing or unusable file, and writes it. Empty ever after.
  std::optional<Found> TakeFirstRead();
  // The switch under `name`; empty when the settings hold none.
  std::optional<bool> Switch(std::string_view name);
  // Sets the switches and writes the settings whole. False when the file could not take them:
  // they then live in memory for this run, and the first such failure of the run says why in one
  // error line. Every later change tries the file again.
  bool SetSwitches(std::span<const NamedSwitch> switches);
  bool SetSwitch(std::string_view name, bool on);

  // Empty when the settings live in memory.
  const std::filesystem::path& file() const { return file_; }
  // How many writes have reached the file: whoever copies the folder somewhere else (the browser
  // build, into the browser's own storage) copies it again when this moves.
  std::uint64_t keptWrites() const { return keptWrites_; }

 private:
  void ReadOnce();
  void ReadFile();
  void GiveUpOnFile(std::string line);
  bool Write();

  std::filesystem::path file_;
  bool writable_ = true;  // false once the file must not be written over (it could not be read)
  bool read_ = false;
  std::optional<Found> firstRead_;
  std::map<std::string, bool, std::less<>> switches_;
  std::uint64_t keptWrites_ = 0;
  bool toldWriteFailure_ = false;
};

}  // namespace ll
