#include "game/course/ObstacleKinds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace ll {
namespace {

using game::kObstacleKinds;
using game::ObstacleKindInfo;

TEST(ObstacleKindsTest, EveryNameReadsBackAsItsKind) {
  std::set<std::string> names;
  for (const ObstacleKindInfo& kind : kObstacleKinds) {
    EXPECT_TRUE(names.insert(kind.name).second) << "two kinds are named " << kind.name;
    EXPECT_EQ(game::ObstacleKindNamed(kind.name), kind.type) << kind.name;
    EXPECT_STREQ(game::ObstacleKindName(kind.type), kind.name);
  }
  for (const char* stranger : {"", "jumpover", "Jump", "JumpOver ", "Booster\n"}) {
    EXPECT_FALSE(game::ObstacleKindNamed(stranger).has_value()) << '"' << stranger << '"';
  }
}

// A kind the fuzzer's dictionary lacks is one it has to guess letter by letter; one the game no
// longer has sends it down paths that only end in the loader's error.
TEST(ObstacleKindsTest, TheFuzzDictionaryHoldsExactlyTheKinds) {
  std::ifstream dictionary(LEDGELINE_FUZZ_DICTIONARY);
  ASSERT_TRUE(dictionary) << LEDGELINE_FUZZ_DICTIONARY;
  const std::regex entry(R"re(^kind_(\w+)="\\"(\w+)\\""$)re");
  std::set<std::string> listed;
  for (std::string line; std::getline(dictionary, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, entry)) continue;
    EXPECT_EQ(m[1], m[2]) << line;
    listed.insert(m[2]);
  }
  std::set<std::string> kinds;
  for (const ObstacleKindInfo& kind : kObstacleKinds) kinds.insert(kind.name);
  EXPECT_EQ(listed, kinds) << "fuzz/level.dict needs one kind_Name=\"\\\"Name\\\"\" line per obstacle kind";
}

}  // namespace
}  // namespace ll
