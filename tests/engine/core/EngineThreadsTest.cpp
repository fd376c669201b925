#include <gtest/gtest.h>

#include <barrier>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Screen.h"

namespace ll::test {
namespace {

// What one engine's game set, and what it read back once the other engine had set its own.
struct Services {
  std::int32_t gold = 0;
  int width = 0, height = 0;
  bool focused = true;
  bool pulses = true;
  bool quit = false;
};

struct SeenOnAThread {
  bool noEngineAtFirst = false;
  Services read;
  std::vector<std::uint32_t> draws;
};

void SetOwn(const Services& own) {
  PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
  PlayerPrefs::SetInt("Gold", own.gold);
  Screen::SetResolution(own.width, own.height);
  Application::SetFocused(own.focused);
  Haptics::SetEnabled(own.pulses);
  if (own.quit) Application::Quit();
}

Services ReadBack() {
  return {PlayerPrefs::GetInt("Gold"), Screen::width(),    Screen::height(),
          Application::isFocused(),    Haptics::enabled(), Application::quitRequested()};
}

std::vector<std::uint32_t> Draws(int count) {
  std::vector<std::uint32_t> draws;
  for (int i = 0; i < count; ++i) draws.push_back(Random::NextU32());
  return draws;
}

void ExpectSame(const Services& a, const Services& b) {
  EXPECT_EQ(a.gold, b.gold);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.focused, b.focused);
  EXPECT_EQ(a.pulses, b.pulses);
  EXPECT_EQ(a.quit, b.quit);
}

// Two engines live at once on two threads, each setting its services while the other has set
// its own, and drawing its random numbers in turn with the other's: each sees only what it set,
// and the main thread's engine none of it.
TEST(EngineThreadsTest, TwoEnginesOnTwoThreadsKeepTheirOwnServices) {
  constexpr int kDraws = 200;
  Engine mainEngine;
  const Services untouched = ReadBack();
  const std::vector<Services> own = {
      {.gold = 11, .width = 720, .height = 1280, .focused = false, .pulses = true},
      {.gold = 22, .width = 1440, .height = 900, .focused = true, .pulses = false, .quit = true}};
  std::vector<SeenOnAThread> seen(own.size());
  std::barrier together(static_cast<std::ptrdiff_t>(own.size()));
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < own.size(); ++i) {
    threads.emplace_back([&, i] {
      seen[i].noEngineAtFirst = Engine::CurrentOrNull() == nullptr;
      Engine engine({.randomSeed = 5});
      SetOwn(own[i]);
      together.arrive_and_wait();  // both engines have set their services
      seen[i].read = ReadBack();
      for (int d = 0; d < kDraws; ++d) {
        seen[i].draws.push_back(Random::NextU32());
        if (d % 50 == 0) together.arrive_and_wait();  // the two sequences interleave
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(Engine::CurrentOrNull(), &mainEngine);
  ExpectSame(ReadBack(), untouched);

  Engine alone({.randomSeed = 5});
  const std::vector<std::uint32_t> expectedDraws = Draws(kDraws);
  for (std::size_t i = 0; i < own.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(seen[i].noEngineAtFirst) << "another thread's engine is not current on a new thread";
    ExpectSame(seen[i].read, own[i]);
    EXPECT_EQ(seen[i].draws, expectedDraws);
  }
  EXPECT_EQ(Engine::CurrentOrNull(), &alone);
}

// An engine made after another on the same thread starts with fresh services of its own; when
// it goes, the first engine's are current again, as they were.
TEST(EngineThreadsTest, ALaterEngineOnTheSameThreadStartsFreshAndLeavesTheFirstAsItWas) {
  Engine first;
  const Services firstOwn{.gold = 5, .width = 800, .height = 600, .focused = false, .pulses = false, .quit = true};
  SetOwn(firstOwn);
  {
    Engine second;
    ExpectSame(ReadBack(), {.gold = 0,
                            .width = Screen::kHeadlessWidth,
                            .height = Screen::kHeadlessHeight,
                            .focused = true,
                            .pulses = true,
                            .quit = false});
    SetOwn({.gold = 9, .width = 300, .height = 300, .focused = true, .pulses = true});
  }
  EXPECT_EQ(Engine::CurrentOrNull(), &first);
  ExpectSame(ReadBack(), firstOwn);
}

// A facade with no engine on the thread is a mistake of ours: the developer build stops there and
// names the facade.
TEST(EngineThreadsDeathTest, AFacadeWithNoEngineStopsTheDeveloperBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds answer from a stand-in instead";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Screen::width(), "Screen was used with no engine running on this thread");
  EXPECT_DEATH(PlayerPrefs::GetInt("Gold"), "PlayerPrefs was used with no engine running on this thread");
#endif
}

}  // namespace
}  // namespace ll::test
