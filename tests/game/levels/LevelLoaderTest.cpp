/*
 * Tests the way from level text to a LevelDescription and back. A small sound document serves as
 * the base: one test reads it field by field, and others damage a fresh copy and look for an error
 * line that names the file, the field and the reason. Further tests cover text that is not JSON, a
 * file that cannot be opened, a generated level written out and read again, and the environment
 * variable that sets where levels are looked for. Failures are expected as a false result with an
 * error text, not as exceptions.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelLoader.h"

namespace ll::test {
namespace {

using nlohmann::json;

// The smallest sound level: one platform, one rival, one of each volume.
json SmallLevel() {
  // The parts depend on each other: the checkpoint names platform 0, the only one there is, so any
  // other index is out of range. Side walls, steps, obstacle blocks and the rivals' pace are left
  // out, which shows that a level loads without them. Colours appear in both accepted forms, hex
  // text and an array of three channels.
  return json::parse(R"({
    "name": "Small", "lightAmount": 1.2, "timeLimit": 40,
    "colors": {"platform": "#ff0080", "wall": [0.1, 0.2, 0.3], "step": "#00ff00", "obstacle": "#0000ff"},
    "runnerStart": [0, 0.8, 0],
    "rivals": {"starts": [[1, 0.8, -1]], "names": ["Ace", "Blaze"]},
    "platforms": [{"center": [0, -0.5, 20], "size": [9, 1, 50]}],
    "frontWalls": [{"center": [0, 1.5, 30], "size": [9, 3, 1]}],
    "obstacles": [{"kind": "Vaultable", "center": [0, 1.5, 10], "size": [9, 3, 1]}],
    "checkpoints": [{"center": [0, 1, 0], "size": [9, 3, 2], "platforms": [0]}],
    "ground": {"center": [0, -9, 20], "size": [90, 2, 130]},
    "fallVolumes": [{"center": [4.85, 1, 30], "size": [0.2, 10, 12]}],
    "edgeWalls": [{"center": [0, 1.5, 44], "size": [9, 3, 1]}],
    "finish": {"position": [0, 1, 40], "volumeSize": [9, 3, 1]},
    "tutorialZones": [{"center": [0, 1.5, 5], "size": [9, 3, 4], "tutorialNo": 3}]
  })");
}

TEST(LevelLoaderTest, ReadsEveryFieldOfASoundLevel) {
  const game::LevelLoadResult r = game::ParseLevel(SmallLevel().dump(), "small.json");
  // Stops here on a failed load, since the next line dereferences the level.
  ASSERT_TRUE(r) << r.error;
  const game::LevelDescription& l = *r.level;
  EXPECT_EQ(l.name, "Small");
  EXPECT_FLOAT_EQ(l.lightAmount, 1.2f);
  EXPECT_FLOAT_EQ(l.timeLimit, 40.0f);
  EXPECT_FLOAT_EQ(l.colors.platform.r, 1.0f);
  // Hex 80 is 128, so blue comes out as 128 / 255, about 0.502. The channels are scaled by 255,
  // not 256.
  EXPECT_NEAR(l.colors.platform.b, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(l.colors.wall.g, 0.2f);
  ASSERT_EQ(l.rivalStarts.size(), 1u);
  EXPECT_FLOAT_EQ(l.rivalStarts[0].z, -1.0f);
  // There are two names for one start position, so the two lists need not be equally long.
  EXPECT_EQ(l.rivalNames, (std::vector<std::string>{"Ace", "Blaze"}));
  ASSERT_EQ(l.platforms.size(), 1u);
  EXPECT_FLOAT_EQ(l.platforms[0].size.z, 50.0f);
  EXPECT_EQ(l.frontWalls.size(), 1u);
  EXPECT_TRUE(l.sideWalls.empty());  // absent lists are empty
  ASSERT_EQ(l.obstacles.size(), 1u);
  EXPECT_EQ(l.obstacles[0].kind, game::Obstacles::ObstaclesTypes::Vaultable);
  ASSERT_EQ(l.checkpoints.size(), 1u);
  EXPECT_EQ(l.checkpoints[0].platforms, std::vector<int>{0});
  EXPECT_FLOAT_EQ(l.ground.center.y, -9.0f);
  ASSERT_EQ(l.fallVolumes.size(), 1u);
  EXPECT_FLOAT_EQ(l.fallVolumes[0].size.x, 0.2f);
  EXPECT_EQ(l.edgeWalls.size(), 1u);
  EXPECT_FLOAT_EQ(l.finish.position.z, 40.0f);
  ASSERT_EQ(l.tutorialZones.size(), 1u);
  EXPECT_EQ(l.tutorialZones[0].tutorialNo, 3);
}

// One way to break the small level. The damage is a plain function pointer, which a lambda
// converts to only if it captures nothing, so each entry has to carry its own values.
struct BadLevel {
  const char* what;
  void (*damage)(json&);
  const char* expected;  // the part of the error line that names field and reason
};

// Each entry makes a single change, so the message can only come from that fault. The misspelt
// "platfroms" is added beside the correct list for this reason: nothing is missing, and only a
// check for unknown fields can refuse it. The expected text is a fragment, so it may stop before
// the limits or the offending value.
const BadLevel kBadLevels[] = {
    {"missing name", [](json& j) { j.erase("name"); }, "name is missing"},
    {"empty name", [](json& j) { j["name"] = ""; }, "name must not be empty"},
    {"light out of range", [](json& j) { j["lightAmount"] = -1; }, "lightAmount must lie between 0 and 8, not -1"},
    {"light as text", [](json& j) { j["lightAmount"] = "bright"; }, "lightAmount must be a number"},
    {"no time", [](json& j) { j["timeLimit"] = 0; }, "timeLimit must lie between 1 and 3600"},
    {"flat box", [](json& j) { j["platforms"][0]["size"][1] = 0; }, "platforms[0].size[1] must lie between"},
    {"two coordinates",
     [](json& j) {
       // The braces build a JSON array of two numbers, one short of a position.
       j["runnerStart"] = {0, 1};
     },
     "runnerStart must be an array of three numbers"},
    {"unknown kind", [](json& j) { j["obstacles"][0]["kind"] = "Jump"; },
     "obstacles[0].kind must be one of JumpOver, GoUnder, Booster, SideBooster, Vaultable, not \"Jump\""},
    {"dangling platform", [](json& j) { j["checkpoints"][0]["platforms"] = {1}; },
     "checkpoints[0].platforms[0] must lie between 0 and 0, not 1"},
    {"fractional index", [](json& j) { j["checkpoints"][0]["platforms"] = {0.5}; },
     "checkpoints[0].platforms[0] must be a whole number"},
    {"hint past the last", [](json& j) { j["tutorialZones"][0]["tutorialNo"] = 7; },
     "tutorialZones[0].tutorialNo must lie between 0 and 6"},
    {"typo of a field", [](json& j) { j["platfroms"] = j["platforms"]; }, "platfroms is not a field of this object"},
    {"typo inside a box",
     [](json& j) {
       // The correct "center" stays in place, so the failure is about the extra field and not
       // about a missing one.
       j["ground"]["centre"] = {0, 0, 0};
     },
     "ground.centre is not a field"},
    {"short colour", [](json& j) { j["colors"]["step"] = "#12345"; }, "colors.step must be \"#rrggbb\""},
    {"colour channel over 1",
     [](json& j) {
       // Only the first channel is too high, and the message has to point at index 0.
       j["colors"]["wall"] = {2, 0, 0};
     },
     "colors.wall[0] must lie between 0 and 1"},
    {"nameless rivals", [](json& j) { j["rivals"]["names"] = json::array(); }, "rivals.names must name the rivals"},
    {"rivals at a crawl", [](json& j) { j["rivals"]["pace"] = 0.1; },
     "rivals.pace must lie between 0.5 and 1.5, not 0.1"},
    {"no platforms", [](json& j) { j["platforms"] = json::array(); }, "platforms must hold at least one platform"},
    {"list as object", [](json& j) { j["edgeWalls"] = json::object(); }, "edgeWalls must be an array"},
    {"no ground", [](json& j) { j.erase("ground"); }, "ground is missing"},
    {"no flag", [](json& j) { j["finish"].erase("position"); }, "finish.position is missing"},
    {"document not an object", [](json& j) { j = json::array(); }, "the document must be an object"},
};

TEST(LevelLoaderTest, NamesFileFieldAndReasonOfEveryDamage) {
  for (const BadLevel& bad : kBadLevels) {
    // A fresh copy for each entry keeps one damage from leaking into the next.
    json level = SmallLevel();
    bad.damage(level);
    const game::LevelLoadResult r = game::ParseLevel(level.dump(), "broken.json");
    EXPECT_FALSE(r) << bad.what;
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(r.error.rfind("Level file broken.json: ", 0), 0u) << bad.what << ": " << r.error;
    EXPECT_NE(r.error.find(bad.expected), std::string::npos) << bad.what << ": " << r.error;
  }
}

// Text that no reader of this format could mean, or that would cost minutes to build: a number
// beyond a double's range, lists of thousands, a file of megabytes. Each fails as a whole with
// its line, and nothing is thrown past the loader.
TEST(LevelLoaderTest, OverflowingNumbersAndHugeFilesFailWithTheirLine) {
  // Replaces one list of the small level with the given number of unit boxes, each at its own z.
  // The boxes are valid, so only their number can be at fault.
  const auto withPieces = [](const char* list, std::size_t count) {
    json level = SmallLevel();
    level[list] = json::array();
    for (std::size_t i = 0; i < count; ++i) level[list].push_back({{"center", {0, 1, i}}, {"size", {1, 1, 1}}});
    return level;
  };
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  };
  // Steps give 1000 pieces and the three other lists 700 each, 3100 together. No single list
  // exceeds its own limit of 1000, so only the limit on the sum of 3000 can refuse this level.
  json tooManyPieces = withPieces("steps", 1000);
  for (const char* list : {"frontWalls", "sideWalls", "obstacleBlocks"})
    tooManyPieces[list] = withPieces(list, 700)[list];
  // The cases hold finished text rather than a json value, because a number like 1e400 cannot be
  // stored in a double and has to be written into the text. The oversized file is a sound level
  // followed by 1048576 spaces, which JSON permits, so its length alone is the fault.
  const Case cases[] = {
      {"light beyond a double", std::string(R"({"name": "x", "lightAmount": 1e400})"),
       "holds a number too large to read"},
      {"coordinate below a double",
       [] {
         std::string t = SmallLevel().dump();
         // dump() writes no spaces, so the search text has none either. The 9 is the length of the
         // text replaced.
         return t.replace(t.find("[0,0.8,0]"), 9, "[0,-1e400,0]");
       }(),
       "holds a number too large to read"},
      {"a list of thousands", withPieces("platforms", 1001).dump(),
       "platforms must hold at most 1000 entries, not 1001"},
      {"thousands of pieces together", tooManyPieces.dump(), "course pieces, more than the 3000 a level may hold"},
      {"megabytes of file", SmallLevel().dump() + std::string(1u << 20, ' '),
       "bytes, more than the 1048576 a level file"},
      {"a colour with signs",
       [] {
         json l = SmallLevel();
         // Seven characters, just as long as "#rrggbb", so a length check is not enough. A lenient
         // number parser would read each pair as -1.
         l["colors"]["platform"] = "#-1-1-1";
         return l.dump();
       }(),
       "must be \"#rrggbb\", not \"#-1-1-1\""},
      {"a colour with spaces",
       [] {
         json l = SmallLevel();
         // Also of the right length, but each pair starts with a space, which functions such as
         // strtol skip.
         l["colors"]["platform"] = "# 1 2 3";
         return l.dump();
       }(),
       "must be \"#rrggbb\""},
      {"a whole number past 2^63",
       [] {
         std::string t = SmallLevel().dump();
         // This is 2^64 - 1, which turns into -1 when forced into a signed 64-bit integer. The
         // message has to show the number as it was written.
         return t.replace(t.find("\"tutorialNo\":3"), 14, "\"tutorialNo\":18446744073709551615");
       }(),
       "not 18446744073709551615"},
      {"a field name across lines",
       [] {
         json l = SmallLevel();
         // The line break in the name would let a level file start a log line of its own. The
         // error has to show a question mark in its place.
         l["fake\n[error] line"] = 1;
         return l.dump();
       }(),
       "\"fake?[error] line\" is not a field"},
      {"an obstacle kind across lines",
       [] {
         json l = SmallLevel();
         l["obstacles"][0]["kind"] = "Jump\nOver";
         return l.dump();
       }(),
       "not \"Jump?Over\""},
  };
  for (const Case& c : cases) {
    const game::LevelLoadResult r = game::ParseLevel(c.text, "wild.json");
    EXPECT_FALSE(r) << c.what;
    // Holds for each case, whatever text the file put into the message.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.what << ": " << r.error;
    EXPECT_EQ(r.error.rfind("Level file wild.json: ", 0), 0u) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.what << ": " << r.error;
  }
}

TEST(LevelLoaderTest, TextThatIsNotJsonNamesWhereItBreaks) {
  // Counting from 1, the first comma is byte 13 and the second, where a field name should stand,
  // is byte 14.
  const game::LevelLoadResult r = game::ParseLevel("{\"name\": \"x\",, }", "cut.json");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error.find("Level file cut.json: not readable JSON at byte 14"), std::string::npos) << r.error;
}

TEST(LevelLoaderTest, AMissingFileCannotBeOpened) {
  const game::LevelLoadResult r = game::LoadLevelFile("/nonexistent/level99.json");
  ASSERT_FALSE(r);
  // The whole text is compared, so nothing may follow the reason.
  EXPECT_EQ(r.error, "Level file /nonexistent/level99.json: cannot be opened");
}

// Level 40 runs along side walls, so it holds fall volumes too.
TEST(LevelLoaderTest, WrittenLevelsReadBackTheSame) {
  const game::LevelDescription original = game::GenerateLevel(40);
  // Without fall volumes the loop that compares them further down would run zero times and prove
  // nothing.
  ASSERT_FALSE(original.fallVolumes.empty());
  // The written text goes through the same parser as a level file, so the writer's output also has
  // to pass its checks on fields and ranges.
  const game::LevelLoadResult r = game::ParseLevel(game::WriteLevel(original), "written.json");
  ASSERT_TRUE(r) << r.error;
  const game::LevelDescription& back = *r.level;
  EXPECT_EQ(back.name, original.name);
  EXPECT_EQ(back.rivalNames, original.rivalNames);
  EXPECT_FLOAT_EQ(back.rivalPace, original.rivalPace);
  // The sizes must match before the loop indexes both lists by the same i.
  ASSERT_EQ(back.platforms.size(), original.platforms.size());
  for (std::size_t i = 0; i < back.platforms.size(); ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      // Positions and sizes may differ by a thousandth, which leaves room for rounding in the
      // written text.
      EXPECT_NEAR(back.platforms[i].center[axis], original.platforms[i].center[axis], 1e-3f);
      EXPECT_NEAR(back.platforms[i].size[axis], original.platforms[i].size[axis], 1e-3f);
    }
  }
  ASSERT_EQ(back.obstacles.size(), original.obstacles.size());
  for (std::size_t i = 0; i < back.obstacles.size(); ++i) EXPECT_EQ(back.obstacles[i].kind, original.obstacles[i].kind);
  ASSERT_EQ(back.checkpoints.size(), original.checkpoints.size());
  for (std::size_t i = 0; i < back.checkpoints.size(); ++i) {
    EXPECT_EQ(back.checkpoints[i].platforms, original.checkpoints[i].platforms);
  }
  EXPECT_EQ(back.sideWalls.size(), original.sideWalls.size());
  EXPECT_EQ(back.edgeWalls.size(), original.edgeWalls.size());
  ASSERT_EQ(back.fallVolumes.size(), original.fallVolumes.size());
  for (std::size_t i = 0; i < back.fallVolumes.size(); ++i) {
    EXPECT_NEAR(back.fallVolumes[i].center.z, original.fallVolumes[i].center.z, 1e-3f);
    EXPECT_NEAR(back.fallVolumes[i].size.x, original.fallVolumes[i].size.x, 1e-3f);
  }
  // The tolerance is one step of an eight-bit channel, about 0.004.
  EXPECT_NEAR(back.colors.wall.g, original.colors.wall.g, 1.0f / 255.0f);
  EXPECT_NEAR(back.finish.position.z, original.finish.position.z, 1e-3f);
}

TEST(LevelLoaderTest, TheAssetsOverrideWinsOverTheSearch) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "ledgeline-assets-test";
  std::filesystem::create_directories(root / "levels");
  // The variable belongs to the whole process, so it has to be unset again before other tests look
  // for levels.
  setenv("LEDGELINE_ASSETS", root.c_str(), 1);
  // EXPECT and not ASSERT: a failure here still goes on to unset the variable and remove the
  // directory.
  EXPECT_EQ(game::FindLevelsDirectory(), root / "levels");
  unsetenv("LEDGELINE_ASSETS");
  // The directory still exists at this point, so the different answer comes from the variable
  // being gone.
  EXPECT_NE(game::FindLevelsDirectory(), root / "levels");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ll::test
