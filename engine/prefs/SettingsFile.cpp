/*
 * Loads named switches from a JSON file into a map, answers from that map and writes it back whole
 * after a change. The public calls that read or change switches go through ReadOnce first, so a
 * change is laid over what the file held and does not wipe it. ReadFile sorts the outcome into a
 * sound file, no file, a damaged one moved aside, or one that is given up on. Giving up clears
 * `writable_`, which makes Write refuse from then on.
 */
#include "engine/prefs/SettingsFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/BaseDirectory.h"
#include "engine/prefs/FileKeeping.h"

namespace ll {
namespace {

using nlohmann::json;

constexpr const char* kUnderHome = ".config";   // the settings folder under the home folder
constexpr std::size_t kLongestValueShown = 40;  // characters of a wrong value a log line shows

// Why `text` is no settings file, or empty when it is one; its switches go into `switches`.
std::string ReadSwitches(const std::string& text, std::map<std::string, bool, std::less<>>& switches) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& e) {
    return "not readable JSON at byte " + std::to_string(e.byte);
  } catch (const json::exception&) {
    return "it holds a number too large to read";  // the parser reads 1e400 as no number
  }
  if (!document.is_object()) return std::string("it holds a JSON ") + document.type_name() + ", not an object";
  for (auto entry = document.begin(); entry != document.end(); ++entry) {
    // One wrong value rejects the whole file: {"music": true, "sound": 1} gives "sound" holds 1,
    // not true or false. By then "music" is already in `switches`, so the caller has to clear the
    // map on failure.
    if (!entry->is_boolean()) {
      std::string shown = entry->dump();
      if (shown.size() > kLongestValueShown) shown = shown.substr(0, kLongestValueShown) + "...";
      return "\"" + entry.key() + "\" holds " + shown + ", not true or false";
    }
    switches[entry.key()] = entry->get<bool>();
  }
  return {};
}

}  // namespace

std::filesystem::path SettingsFile::DefaultFolder() {
  return BaseDirectory::FromEnvironment("XDG_CONFIG_HOME", kUnderHome);
}

std::filesystem::path SettingsFile::ResolveFolder(const char* xdgConfigHome, const char* home) {
  return BaseDirectory::Resolve(xdgConfigHome, home, kUnderHome);
}

std::unique_ptr<SettingsFile> SettingsFile::InFolder(const std::filesystem::path& folder) {
  if (folder.empty()) {
    Log::Error(
        "No settings folder is known (neither XDG_CONFIG_HOME nor HOME is set); the settings are kept in memory for "
        "this run");
    return std::make_unique<SettingsFile>();
  }
  return std::make_unique<SettingsFile>(folder / kFileName);
}

SettingsFile::SettingsFile(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<SettingsFile::Found> SettingsFile::TakeFirstRead() {
  ReadOnce();
  // Leaves `firstRead_` empty while `read_` stays true, so a later call neither reads the file
  // again nor gets a second answer.
  return std::exchange(firstRead_, std::nullopt);
}

std::optional<bool> SettingsFile::Switch(std::string_view name) {
  ReadOnce();
  const auto found = switches_.find(name);
  if (found == switches_.end()) return std::nullopt;
  return found->second;
}

bool SettingsFile::SetSwitches(std::span<const NamedSwitch> switches) {
  ReadOnce();
  // The map changes before the file is tried, so Switch gives the new values even when Write
  // fails.
  for (const NamedSwitch& named : switches) switches_.insert_or_assign(std::string(named.name), named.on);
  return Write();
}

bool SettingsFile::SetSwitch(std::string_view name, bool on) {
  const NamedSwitch named{name, on};
  // The span points at a local, which is enough because SetSwitches copies the name into the map
  // before it returns.
  return SetSwitches({&named, 1});
}

void SettingsFile::ReadOnce() {
  if (read_) return;
  // Set before the read, so a file that turned out unusable is not read a second time.
  read_ = true;
  // The answer for settings in memory and for a missing file; ReadFile overwrites it once it finds
  // something at the path.
  firstRead_ = Found::Nothing;
  if (!file_.empty()) ReadFile();
}

void SettingsFile::ReadFile() {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file_, ec);
  // Tested before `ec`, because a missing file may set `ec` as well and would then count as
  // unreadable.
  if (status.type() == std::filesystem::file_type::not_found) return;
  if (ec || !std::filesystem::is_regular_file(status)) {
    GiveUpOnFile("Settings file " + file_.string() + " cannot be read (" +
                 (ec ? ec.message() : std::string("it is not a regular file")) + ")");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  if (!in.is_open()) {
    GiveUpOnFile("Settings file " + file_.string() + " cannot be read (" + std::strerror(errno) + ")");
    return;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string problem = ReadSwitches(text, switches_);
  if (problem.empty()) {
    firstRead_ = Found::Settings;
    return;
  }
  // Drops the switches read before the fault was met, so that defaults are not mixed with half a
  // file.
  switches_.clear();
  const std::filesystem::path aside = FreeDamagedName(file_);
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    // The damaged file still stands under its own name, so it is given up on; otherwise the next
    // Write would replace it.
    GiveUpOnFile("Settings file " + file_.string() + " is damaged (" + problem + ") and could not be moved aside (" +
                 ec.message() + ")");
    return;
  }
  SyncDirectory(file_.parent_path());
  // `writable_` stays true here: the name is free again, and the next change writes a new file
  // there.
  firstRead_ = Found::Unusable;
  Log::Warning("Settings file " + file_.string() + " is damaged (" + problem + "); moved it to " + aside.string() +
               " and every setting starts from its default");
}

// A file that cannot be read is left exactly as it is: writing over it could lose what it holds.
void SettingsFile::GiveUpOnFile(std::string line) {
  firstRead_ = Found::Unusable;
  writable_ = false;
  Log::Error(line + "; every setting starts from its default and the settings are kept in memory for this run");
}

bool SettingsFile::Write() {
  // Settings in memory have nothing to fail, so this counts as success, but `keptWrites_` does not
  // move.
  if (file_.empty()) return true;
  if (!writable_) return false;
  json document = json::object();
  // Written from the whole map, so names read from the file that nobody asked about survive the
  // rewrite.
  for (const auto& [name, on] : switches_) document[name] = on;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::string error = ec ? ec.message() : std::string();
  if (!ec && ReplaceFileWhole(file_, document.dump(2) + "\n", error)) {
    ++keptWrites_;
    return true;
  }
  // The flag is not reset after a later success, so a run logs at most one such line for this
  // object.
  if (!toldWriteFailure_) {
    toldWriteFailure_ = true;
    Log::Error("Cannot write the settings file " + file_.string() + " (" + error +
               "); the settings are kept in memory for this run");
  }
  return false;
}

}  // namespace ll
