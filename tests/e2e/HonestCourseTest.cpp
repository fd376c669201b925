#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/course/DistanceMeter.h"
#include "game/headless/BalanceReport.h"
#include "game/levels/LevelCatalogue.h"
#include "game/prefabs/RacerTuning.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::test {
namespace {

using game::CourseBox;
using game::LevelDescription;

constexpr float kHalfHeight = game::kRacerTuning.capsuleHeight * 0.5f;
constexpr float kRadius = game::kRacerTuning.capsuleRadius;

Vector3 Low(const CourseBox& b) { return b.center - b.size * 0.5f; }
Vector3 High(const CourseBox& b) { return b.center + b.size * 0.5f; }

// Every level with a course of its own: the training level and the authored ones.
std::vector<int> AuthoredLevels() {
  std::vector<int> levels{game::kTrainingBuildIndex};
  for (int i = game::kFirstAuthoredBuildIndex; i <= game::kLastAuthoredBuildIndex; ++i) levels.push_back(i);
  return levels;
}

// What a player does besides what the seated player does: a new player pushes the stick where the
// course seems to invite it.
enum class Lean {
  None,
  IntoSideWalls,      // toward a side wall over the last units before it, as if to run along it early
  AlongTheFlagsEdge,  // along one side of the flag's platform, once on it
};

struct Player {
  game::PlayerModel model;
  Lean lean = Lean::None;
  std::uint64_t seeds = 2;  // races per level, seeds 1 and up
};

std::string Describe(const Player& p) {
  const char* lean = p.lean == Lean::IntoSideWalls       ? " leaning into the side walls"
                     : p.lean == Lean::AlongTheFlagsEdge ? " running in along the flag's edge"
                                                         : "";
  return std::string(game::PlayerModelName(p.model)) + " player" + lean;
}

const CourseBox* PlatformUnder(const LevelDescription& l, Vector3 p) {
  for (const CourseBox& b : l.platforms) {
    if (p.x >= Low(b).x && p.x <= High(b).x && p.z >= Low(b).z && p.z <= High(b).z) return &b;
  }
  return nullptr;
}

// The stick of `lean`, or nothing when the seated player keeps it. Set after a frame, it is what
// the next frame's physics steps run with, before the seated player's own update.
std::optional<float> LeaningStick(Lean lean, const LevelDescription& l, Vector3 p, std::uint64_t seed) {
  if (lean == Lean::IntoSideWalls) {
    constexpr float kFrom = 6.0f;  // units before a side wall's near end
    for (const CourseBox& w : l.sideWalls) {
      if (p.z > Low(w).z - kFrom && p.z < Low(w).z + 1.0f) return w.center.x > p.x ? 1.0f : -1.0f;
    }
  }
  if (lean == Lean::AlongTheFlagsEdge) {
    const CourseBox* flags = PlatformUnder(l, l.finish.position);
    const CourseBox* under = PlatformUnder(l, p);
    if (!flags || under != flags) return std::nullopt;
    const float side = seed % 2 == 0 ? 1.0f : -1.0f;
    const float edge = flags->center.x + side * (flags->size.x * 0.5f - 0.2f);
    return std::clamp((edge - p.x) * 2.0f, -1.0f, 1.0f);
  }
  return std::nullopt;
}

// The racers of one race, found once: the scene keeps them all until the race is over.
struct Field {
  game::PlayerScript* runner = nullptr;
  std::vector<game::Enemy*> rivals;

  std::vector<game::Racer*> OnTheCourse() const {
    std::vector<game::Racer*> racers{runner};
    for (game::Enemy* rival : rivals) {
      if (rival->gameObject().activeSelf()) racers.push_back(rival);  // a finished rival has left the course
    }
    return racers;
  }
};

// A racer that has dropped well below the platforms around it, lower than a wall run takes it, is
// falling to the ground: it is on its way back to its checkpoint, and is rightly ranked behind
// those still on the course.
bool FallingOffTheCourse(const LevelDescription& l, Vector3 p) {
  constexpr float kAround = 6.0f, kBelow = 3.0f;  // units
  float lowest = 1e9f;
  for (const CourseBox& b : l.platforms) {
    if (Low(b).z < p.z + kAround && High(b).z > p.z - kAround) lowest = std::min(lowest, High(b).y);
  }
  return p.y - kHalfHeight < lowest - kBelow;
}

std::string Where(const std::string& what, int level, const Player& player, std::uint64_t seed, float seconds,
                  Vector3 p) {
  std::ostringstream out;
  out << what << " on level " << level << ", " << Describe(player) << ", seed " << seed << ", " << seconds
      << " s in, at (" << p.x << ", " << p.y << ", " << p.z << ")";
  return out.str();
}

class HonestCourseTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // Races `level` with `player` at the stick and `watch` looking at the racers after every frame
  // of the race.
  template <typename Watch>
  static void Race(int level, const LevelDescription& course, const Player& player, std::uint64_t seed, Watch watch) {
    game::HeadlessRaceOptions options = game::BalanceRaceOptions(level, seed, player.model);
    Field field;
    options.afterEveryFrame = [&](Scene& scene, float seconds) {
      if (!field.runner) {
        field.runner = scene.FindObjectOfType<game::PlayerScript>();
        field.rivals = scene.FindObjectsOfType<game::Enemy>();
      }
      if (!field.runner) return;
      watch(field, seconds);
      if (!field.runner->joystick) return;
      const auto stick = LeaningStick(player.lean, course, field.runner->transform().position(), seed);
      if (stick) field.runner->joystick->SetDeflection({*stick, 0.0f});
    };
    ASSERT_TRUE(game::PlayHeadlessRace(options).loaded) << level;
  }
};

// Side walls are for running along, not on: a racer on top of one runs where nobody else can
// follow, above the field, and the rank by distance to the flag reads its height as a lag. Nor
// does anyone get up there by meeting a wall's near end head-on and climbing it.
TEST_F(HonestCourseTest, NoRacerEverStandsOnTopOfASideWall) {
  constexpr float kSinkTolerance = 0.1f;  // units below a top that feet resting on it may show
  const Player players[] = {{game::PlayerModel::Idle},
                            {game::PlayerModel::Casual},
                            {game::PlayerModel::Expert},
                            {game::PlayerModel::Expert, Lean::IntoSideWalls},
                            {game::PlayerModel::Casual, Lean::IntoSideWalls}};
  for (int level : AuthoredLevels()) {
    const game::LevelLoadResult described = game::DescribeLevel(level);
    ASSERT_TRUE(described) << described.error;
    const LevelDescription& course = *described.level;
    if (course.sideWalls.empty()) continue;
    for (const Player& player : players) {
      for (std::uint64_t seed = 1; seed <= player.seeds; ++seed) {
        std::vector<std::string> found;
        Race(level, course, player, seed, [&](const Field& racers, float seconds) {
          for (game::Racer* racer : racers.OnTheCourse()) {
            const Vector3 p = racer->transform().position();
            for (const CourseBox& w : course.sideWalls) {
              const bool over = p.x > Low(w).x - kRadius && p.x < High(w).x + kRadius && p.z > Low(w).z - kRadius &&
                                p.z < High(w).z + kRadius;
              if (over && p.y - kHalfHeight > High(w).y - kSinkTolerance) {
                found.push_back(Where(racer == racers.runner ? "runner on a side wall" : "rival on a side wall", level,
                                      player, seed, seconds, p));
              }
            }
          }
        });
        EXPECT_TRUE(found.empty()) << found.size() << " frames, the first: " << found.front();
      }
    }
  }
}

// The rank is each racer's straight-line distance to the flag, and the courses are laid so that
// it tells the truth: while the race runs, the runner is never ranked behind a racer that is
// clearly behind it along the course, wherever on the course's width or height either of them is,
// up to the line itself.
TEST_F(HonestCourseTest, TheRankNeverPutsTheRunnerBehindARacerItLeads) {
  constexpr float kClearlyBehind = 2.0f;  // units along +Z
  const Player players[] = {
      {game::PlayerModel::Expert},
      {game::PlayerModel::Casual},
      {game::PlayerModel::Casual, Lean::AlongTheFlagsEdge, 4},
  };
  for (int level : AuthoredLevels()) {
    const game::LevelLoadResult described = game::DescribeLevel(level);
    ASSERT_TRUE(described) << described.error;
    const LevelDescription& course = *described.level;
    for (const Player& player : players) {
      for (std::uint64_t seed = 1; seed <= player.seeds; ++seed) {
        std::vector<std::string> found;
        Race(level, course, player, seed, [&](const Field& racers, float seconds) {
          const game::GameManager* race = game::GameManager::Instance.get();
          if (!race || !race->gameStarted || race->gameEnded) return;
          const game::PlayerScript* runner = racers.runner;
          const auto* own = runner->GetComponent<game::DistanceMeter>();
          const Vector3 r = runner->transform().position();
          if (FallingOffTheCourse(course, r)) return;
          for (const game::Racer* racer : racers.OnTheCourse()) {
            const auto* meter = racer->GetComponent<game::DistanceMeter>();
            const float behind = r.z - racer->transform().position().z;
            if (racer == runner || !meter || behind <= kClearlyBehind) continue;
            if (meter->positionInRace < own->positionInRace) {
              std::ostringstream what;
              what << "runner ranked " << game::DistanceMeter::RankText(own->positionInRace) << " behind a rival "
                   << behind << " units back";
              found.push_back(Where(what.str(), level, player, seed, seconds, r));
            }
          }
        });
        EXPECT_TRUE(found.empty()) << found.size() << " frames, the first: " << found.front();
      }
    }
  }
}

}  // namespace
}  // namespace ll::test
