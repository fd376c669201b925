/*
 * Checks where the settings file lives, how named on/off switches are kept in it as one JSON
 * object, and what happens when it is absent, damaged, unreadable or in a folder that takes no
 * writes. A SettingsFile reads its file once and answers from memory after that; a write that
 * fails still changes the value in memory, and keptWrites counts the ones that reached the file.
 * The fixture's own directory and log capture let a test compare bytes on disk and count log
 * lines. The last test covers PlayerSettings, which hands out the settings in use.
 */
#include "engine/prefs/SettingsFile.h"

#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerSettings.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace ll::test {
namespace {

using Found = SettingsFile::Found;

// One pair of environment values and the folder they should give: a null pointer is an unset
// variable, an empty expected path means no folder is known.
struct ResolveCase {
  const char* xdgConfigHome;
  const char* home;
  const char* expected;
};

// An absolute XDG_CONFIG_HOME wins and needs no home. Unset, empty or relative, it is passed over
// for .config under home. A home that is no use either gives an empty path, so "relative/home"
// never leads to a folder that depends on the working directory.
const ResolveCase kResolveCases[] = {
    {"/conf/xdg", "/home/ana", "/conf/xdg/ledgeline"},
    {nullptr, "/home/ana", "/home/ana/.config/ledgeline"},
    {"", "/home/ana", "/home/ana/.config/ledgeline"},
    {"relative/conf", "/home/ana", "/home/ana/.config/ledgeline"},
    {"/conf/xdg", nullptr, "/conf/xdg/ledgeline"},
    {"/conf/xdg", "", "/conf/xdg/ledgeline"},
    {nullptr, "relative/home", ""},
    {nullptr, nullptr, ""},
    {"", "", ""},
};

TEST(SettingsFolderTest, FollowsTheBaseDirectoryRulesForSettings) {
  for (const ResolveCase& c : kResolveCases) {
    EXPECT_EQ(SettingsFile::ResolveFolder(c.xdgConfigHome, c.home), std::filesystem::path(c.expected))
        << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

class SettingsFileTest : public PrefsFixture {
 protected:
  // dir belongs to the base class, so it is already made when this initialiser runs.
  std::filesystem::path file = dir / "settings.json";

  std::vector<std::filesystem::path> DamagedCopies() const {
    std::vector<std::filesystem::path> found;
    for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
      // rfind from position 0 can match only at the start, which makes this a prefix test.
      if (item.path().filename().string().rfind("settings.json.damaged-", 0) == 0) found.push_back(item.path());
    }
    return found;
  }
  // The names come in whatever order the directory gives them, so a whole-list comparison holds
  // only while one name is expected.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(item.path().filename().string());
    }
    return names;
  }
  // Reads past the class under test. Comparing parsed values ignores spacing and key order; text
  // that is not JSON throws and fails the test.
  nlohmann::json OnDisk() const { return nlohmann::json::parse(ReadBytes(file)); }
};

TEST_F(SettingsFileTest, AFolderKeepsItsSettingsInSettingsJson) {
  {
    // Neither folder exists yet, so both have to be made on the way to the first write.
    std::unique_ptr<SettingsFile> settings = SettingsFile::InFolder(dir / "nested" / "ledgeline");
    EXPECT_EQ(settings->file(), dir / "nested" / "ledgeline" / "settings.json");
    EXPECT_TRUE(settings->SetSwitch("music", false));
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "nested" / "ledgeline" / "settings.json"));
  EXPECT_EQ(SettingsFile::InFolder(dir / "nested" / "ledgeline")->Switch("music"), false);
  EXPECT_EQ(ErrorLines(log), 0);
}

TEST_F(SettingsFileTest, NoKnownFolderKeepsTheSettingsInMemoryWithOneErrorLine) {
  std::unique_ptr<SettingsFile> settings = SettingsFile::InFolder({});
  EXPECT_TRUE(settings->file().empty());
  EXPECT_EQ(ErrorLines(log), 1);
  EXPECT_NE(FirstErrorLine(log).find("XDG_CONFIG_HOME"), std::string::npos) << FirstErrorLine(log);
  // With no file there is no write to fail, so the set reports true although keptWrites stays at
  // 0.
  EXPECT_TRUE(settings->SetSwitch("music", false));
  EXPECT_EQ(settings->Switch("music"), false);
  EXPECT_EQ(settings->keptWrites(), 0u);
  EXPECT_EQ(ErrorLines(log), 1);
}

TEST_F(SettingsFileTest, SwitchesComeBackAsTheyWereKeptAndNamesNobodyAsksAboutAreKept) {
  WriteBytes(file, R"({"fullscreen": true, "music": true})");
  {
    SettingsFile settings(file);
    EXPECT_EQ(settings.TakeFirstRead(), Found::Settings);
    // Two switches in one call make one write, so together with the single set after it the count
    // is 2, not 3.
    const NamedSwitch changed[] = {{"music", false}, {"vibration", false}};
    EXPECT_TRUE(settings.SetSwitches(changed));
    EXPECT_TRUE(settings.SetSwitch("sounds", true));
    EXPECT_EQ(settings.keptWrites(), 2u);
  }
  EXPECT_EQ(OnDisk(), nlohmann::json::parse(R"({"fullscreen": true, "music": false, "sounds": true,
                                                "vibration": false})"));
  SettingsFile again(file);
  EXPECT_EQ(again.Switch("music"), false);
  EXPECT_EQ(again.Switch("sounds"), true);
  EXPECT_EQ(again.Switch("vibration"), false);
  EXPECT_EQ(again.Switch("fullscreen"), true);
  EXPECT_EQ(again.Switch("brightness"), std::nullopt);
  EXPECT_EQ(again.TakeFirstRead(), Found::Settings);
  EXPECT_EQ(log.lines().size(), 0u);
  // Each write replaced the file whole: nothing of the way there is left beside it.
  EXPECT_EQ(FileNames(), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsFileTest, WhatTheFirstReadFoundIsHandedOutOnce) {
  SettingsFile settings(file);
  EXPECT_EQ(settings.Switch("music"), std::nullopt);
  EXPECT_EQ(settings.TakeFirstRead(), Found::Nothing);
  EXPECT_EQ(settings.TakeFirstRead(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(file));  // reading makes nothing
  EXPECT_EQ(log.lines().size(), 0u);
}

// The file is read once: what another program writes there later does not reach this run, and
// the run's next write puts its own settings back.
TEST_F(SettingsFileTest, TheFileIsReadOnceARun) {
  WriteBytes(file, R"({"music": false})");
  SettingsFile settings(file);
  EXPECT_EQ(settings.Switch("music"), false);
  WriteBytes(file, "not json at all");
  EXPECT_EQ(settings.Switch("music"), false);
  EXPECT_TRUE(settings.SetSwitch("sounds", false));
  EXPECT_EQ(OnDisk(), nlohmann::json::parse(R"({"music": false, "sounds": false})"));
  EXPECT_EQ(ErrorLines(log), 0);
}

TEST_F(SettingsFileTest, ADamagedFileIsMovedAsideWithOneErrorLineAndASoundOneTakesItsPlace) {
  struct Case {
    const char* bytes;
    const char* reason;  // what the line says about it
  };
  // In order: text that does not parse, a top level that is no object, a number beyond the range
  // of a double, and switches holding something other than a boolean. The last case expects
  // {"on":true} without the space the file has, so the line shows the parsed value and not the
  // file's own text.
  const Case cases[] = {
      {"", "not readable JSON at byte"},
      {"{\"music\": tru", "not readable JSON at byte"},
      {"\xff\xfe{}", "not readable JSON at byte"},
      {"[true, false]", "a JSON array"},
      {"true", "a JSON boolean"},
      {R"({"music": 1e400})", "too large"},
      {R"({"music": 0})", "\"music\" holds 0, not true or false"},
      {R"({"music": "false"})", "\"music\" holds \"false\", not true or false"},
      {R"({"sounds": true, "music": null})", "\"music\" holds null, not true or false"},
      {R"({"vibration": {"on": true}})", "\"vibration\" holds {\"on\":true}, not true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // The cases share one directory, so the copy left by the case before has to go for the count
    // below to be 1.
    for (const auto& damaged : DamagedCopies()) std::filesystem::remove(damaged);
    WriteBytes(file, c.bytes);
    log.Clear();
    {
      SettingsFile settings(file);
      EXPECT_EQ(settings.TakeFirstRead(), Found::Unusable);
      EXPECT_EQ(settings.Switch("music"), std::nullopt);  // nothing of a damaged file counts
      EXPECT_EQ(settings.Switch("sounds"), std::nullopt);
      // The damage is told at warning level, so the error count stays at 0.
      ASSERT_EQ(WarningLines(log), 1);
      EXPECT_EQ(ErrorLines(log), 0);
      const std::string line = FirstLineAt(LogLevel::Warning, log);
      EXPECT_NE(line.find(file.string() + " is damaged"), std::string::npos) << line;
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
      const std::vector<std::filesystem::path> aside = DamagedCopies();
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
      EXPECT_EQ(ReadBytes(aside[0]), c.bytes);  // nothing lost
      EXPECT_FALSE(std::filesystem::exists(file));

      // The damaged file is out of the way, so this write makes a new one, which the next
      // SettingsFile reads without a second warning.
      EXPECT_TRUE(settings.SetSwitch("music", true));
    }
    SettingsFile next(file);
    EXPECT_EQ(next.TakeFirstRead(), Found::Settings);
    EXPECT_EQ(next.Switch("music"), true);
    EXPECT_EQ(WarningLines(log), 1);
  }
}

TEST_F(SettingsFileTest, TwoDamagedFilesInOneSecondAreBothKept) {
  WriteBytes(file, "first");
  // The Switch call makes sure the file has been read, and so moved aside, before the next bytes
  // are written.
  SettingsFile(file).Switch("music");
  WriteBytes(file, "second");
  SettingsFile(file).Switch("music");
  const std::vector<std::filesystem::path> aside = DamagedCopies();
  // Ends the test on a wrong count, since both elements are indexed below. Their order is not
  // fixed, so only a difference in content is checked.
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(ReadBytes(aside[0]), ReadBytes(aside[1]));
}

// A settings file that is there but cannot be read is never written over: what it holds may be
// the player's. The run goes on with the defaults in memory, said once.
TEST_F(SettingsFileTest, AFileThatCannotBeReadIsLeftAloneWithOneErrorLine) {
  // A folder with something in it under the file's name exists but cannot be read as a file, even
  // by the superuser, whom permission bits would not stop.
  std::filesystem::create_directories(file / "inside");
  SettingsFile settings(file);
  EXPECT_EQ(settings.TakeFirstRead(), Found::Unusable);
  // False means not saved rather than ignored: the last value set is the one the run reads back.
  EXPECT_FALSE(settings.SetSwitch("music", false));
  EXPECT_FALSE(settings.SetSwitch("music", true));
  EXPECT_EQ(settings.Switch("music"), true);
  EXPECT_EQ(ErrorLines(log), 1);
  EXPECT_NE(FirstErrorLine(log).find("cannot be read"), std::string::npos) << FirstErrorLine(log);
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenKeepsTheSettingsInMemoryWithOneErrorLineARun) {
  struct Case {
    const char* what;
    // Called when its case runs, so that each case sets up its folder only then.
    std::function<std::filesystem::path()> make;  // the settings file, in a folder that takes none
  };
  std::vector<Case> cases = {
      {"a regular file where the folder should be",
       [this] {
         // Nothing can be created beneath a regular file, so this case fails for every account.
         WriteBytes(dir / "occupied", "not a folder");
         return dir / "occupied" / "ledgeline" / "settings.json";
       }},
  };
  // The superuser writes in any folder, so only another account can meet a locked one.
  if (::geteuid() != 0) {
    cases.push_back({"a read-only folder", [this] {
                       std::filesystem::create_directories(dir / "locked");
                       WriteBytes(dir / "locked" / "settings.json", R"({"music": false})");
                       // Comes after the file is written, because without the owner's write bit
                       // nothing new can be created in the folder. The file can still be read, so
                       // it is saving that fails.
                       std::filesystem::permissions(
                           dir / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
                       return dir / "locked" / "settings.json";
                     }});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    const std::filesystem::path unwritable = c.make();
    // Empty in the first case, where there is no file to open.
    const std::string before = ReadBytes(unwritable);
    // Each SettingsFile stands for one launch. Its three refused sets add a single error line, so
    // the total is 1 after the first launch and 2 after the second.
    for (int launch = 0; launch < 2; ++launch) {
      SettingsFile settings(unwritable);
      // The values alternate so that each set is a real change and has something to write.
      for (bool on : {true, false, true}) {
        EXPECT_FALSE(settings.SetSwitch("sounds", on));
        EXPECT_EQ(settings.Switch("sounds"), on);
      }
      EXPECT_EQ(settings.keptWrites(), 0u);
      EXPECT_EQ(ErrorLines(log), launch + 1);
    }
    EXPECT_NE(FirstErrorLine(log).find("Cannot write the settings file " + unwritable.string()), std::string::npos)
        << FirstErrorLine(log);
    EXPECT_EQ(ReadBytes(unwritable), before);
  }
  // Gives back the write permission the fixture needs to delete the folder's content. Where the
  // folder was never made, the error is dropped.
  std::error_code ignored;
  std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all, ignored);
}

TEST(PlayerSettingsTest, EachEngineStartsWithSettingsOfItsOwnInMemory) {
  Engine first;
  PlayerSettings::file().SetSwitch("music", false);
  EXPECT_EQ(PlayerSettings::file().Switch("music"), false);
  {
    Engine second;
    // The second Engine brought fresh settings, so the switch set under the first is not seen.
    EXPECT_EQ(PlayerSettings::file().Switch("music"), std::nullopt);
    EXPECT_TRUE(PlayerSettings::file().file().empty());
  }
  // Holding a share here keeps the object alive after Use(nullptr), so its address cannot be
  // reused by the new settings and the comparison of addresses stays meaningful.
  auto kept = std::make_shared<SettingsFile>();
  PlayerSettings::Use(kept);
  EXPECT_EQ(&PlayerSettings::file(), kept.get());
  // Null is accepted and puts in fresh settings with no switch set.
  PlayerSettings::Use(nullptr);
  EXPECT_NE(&PlayerSettings::file(), kept.get());
  EXPECT_EQ(PlayerSettings::file().Switch("music"), std::nullopt);
}

}  // namespace
}  // namespace ll::test
