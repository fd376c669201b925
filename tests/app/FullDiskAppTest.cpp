#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/GameRun.h"
#include "tests/engine/prefs/SmallDisk.h"

namespace ll::test {
namespace {

// What the save file holds, read by a connection of the test's own that writes nothing.
struct FileHolds {
  std::optional<int> gold;
  std::optional<int> level;
};

FileHolds ReadTheFile(const std::filesystem::path& file, const char* mode) {
  FileHolds holds;
  sqlite3* db = nullptr;
  const std::string uri = "file:" + file.string() + "?" + mode;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key IN ('Gold', 'LevelProgression')", -1, &select,
                       nullptr);
    while (select && sqlite3_step(select) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      (key == "Gold" ? holds.gold : holds.level) = sqlite3_column_int(select, 1);
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return holds;
}

// A folder that cannot be written takes no WAL index, so its file is read as it stands, which is
// all of it once the game that wrote it has closed.
FileHolds ReadTheFile(const std::filesystem::path& file) {
  FileHolds holds = ReadTheFile(file, "mode=ro");
  return holds.gold ? holds : ReadTheFile(file, "mode=ro&immutable=1");
}

struct Line {
  int level = 0;  // the race's build index; 0 on the progress line
  int gold = 0;
  int savedLevel = 0;
};

std::vector<Line> ResultLines(const std::string& output) {
  static const std::regex race(R"(^result level=(\d+) .* gold=(-?\d+) saved_level=(-?\d+)$)");
  static const std::regex progress(R"(^progress gold=(-?\d+) level=(-?\d+) .*$)");
  std::vector<Line> lines;
  std::istringstream in(output);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (std::regex_match(text, m, race)) lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])});
    if (std::regex_match(text, m, progress)) lines.push_back({0, std::stoi(m[1]), std::stoi(m[2])});
  }
  return lines;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

struct DiskCase {
  const char* name;
  std::optional<std::size_t> roomLeft;  // bytes left free after the first session; none: not filled
  bool toldThePlayer;
};

const DiskCase kDisks[] = {
    {"AOneMegabyteDisk", std::nullopt, false},
    {"ANearlyFullDisk", 100 * 1024, false},  // the WAL's index takes 32 KB of it
    {"AFullDisk", 0, true},
};

class FullDiskAppTest : public ::testing::TestWithParam<DiskCase> {
 protected:
  void SetUp() override {
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small disk here";
  }
  GameRun Autoplay(int races) {
    return RunGame("--headless --autoplay " + std::to_string(races) + " --seed 4 --data-dir " + data.string());
  }
  void LeaveRoom(std::size_t bytes) {
    disk.Fill();
    std::error_code ignored;
    std::filesystem::resize_file(disk / ".filler", std::filesystem::file_size(disk / ".filler") - bytes, ignored);
  }

  SmallDisk disk{"1m"};
  std::filesystem::path data = disk / "data";
  std::filesystem::path file = data / "progress.sqlite";
};

// Whatever room the disk has, the lines a session prints and the next session's start agree with
// the file, and a player whose progress is not kept is told so.
TEST_P(FullDiskAppTest, TheLinesAndTheNextLaunchAgreeWithWhatTheFileHolds) {
  const GameRun first = Autoplay(1);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  if (GetParam().roomLeft) LeaveRoom(*GetParam().roomLeft);

  const GameRun session = Autoplay(6);
  ASSERT_EQ(session.exitCode, 0) << session.output;
  const std::vector<Line> lines = ResultLines(session.output);
  ASSERT_EQ(lines.size(), 7u) << session.output;
  EXPECT_EQ(Count(session.output, "Told the player: Progress cannot be saved"), GetParam().toldThePlayer ? 1 : 0)
      << session.output;

  disk.Free();  // reading a full disk's save needs a little room for the WAL's index; it changes nothing
  const FileHolds holds = ReadTheFile(file);
  ASSERT_TRUE(holds.gold && holds.level);
  EXPECT_EQ(lines[5].gold, *holds.gold);
  EXPECT_EQ(lines[5].savedLevel, *holds.level);
  EXPECT_EQ(lines[6].gold, *holds.gold);
  EXPECT_EQ(lines[6].savedLevel, *holds.level);
  if (GetParam().toldThePlayer) {
    EXPECT_EQ(*holds.gold, ResultLines(first.output).back().gold);  // nothing claimed that was not kept
  } else {
    EXPECT_GT(*holds.gold, ResultLines(first.output).back().gold);
  }

  const GameRun next = Autoplay(1);
  const std::vector<Line> nextLines = ResultLines(next.output);
  ASSERT_EQ(nextLines.size(), 2u) << next.output;
  EXPECT_EQ(nextLines[0].level, *holds.level);
  EXPECT_GT(nextLines[0].gold, *holds.gold);
  EXPECT_EQ(Count(next.output, "cannot be saved"), 0) << next.output;
}

// A save the player may read but not write: the game plays on from it, says once that it is not
// saving, and the lines never claim what the file does not hold.
TEST(ReadOnlySaveAppTest, IsPlayedFromAndLeftAsItWas) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small disk here";
  const std::filesystem::path data = disk / "data";
  const std::string arguments = "--headless --autoplay 2 --seed 4 --data-dir " + data.string();
  const std::vector<Line> first = ResultLines(RunGame(arguments).output);
  ASSERT_EQ(first.size(), 3u);
  if (!disk.MakeReadOnly()) GTEST_SKIP() << "cannot make the disk read-only here";

  const GameRun run = RunGame(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::vector<Line> lines = ResultLines(run.output);
  ASSERT_EQ(lines.size(), 3u) << run.output;
  EXPECT_EQ(lines[0].level, first.back().savedLevel);  // the saved level is the one played
  for (const Line& line : lines) {
    EXPECT_EQ(line.gold, first.back().gold);
    EXPECT_EQ(line.savedLevel, first.back().savedLevel);
  }
  EXPECT_EQ(Count(run.output, "Told the player: Progress cannot be saved: the save folder is read-only"), 1)
      << run.output;
  const FileHolds holds = ReadTheFile(data / "progress.sqlite");
  EXPECT_EQ(holds.gold, first.back().gold);
  EXPECT_EQ(holds.level, first.back().savedLevel);
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskAppTest, ::testing::ValuesIn(kDisks),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ll::test
