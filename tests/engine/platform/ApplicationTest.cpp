#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/RecordingUrlOpener.h"

namespace ll::test {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    Log::SetConsoleEnabled(false);
    Application::SetUrlOpener(recorder);
  }
  ~ApplicationTest() override { Log::SetConsoleEnabled(true); }

  // Counts errors alone, so lines of other levels do not disturb the checks.
  int ErrorLines() const {
    int count = 0;
    for (const LogLine& line : log.lines()) count += line.level == LogLevel::Error ? 1 : 0;
    return count;
  }

  Engine engine;
  LogCapture log;
  std::shared_ptr<RecordingUrlOpener> recorder = std::make_shared<RecordingUrlOpener>();
};

struct AddressCase {
  const char* label;
  // A std::string carries its length, so a nul can be part of the address; a plain C string would
  // end there.
  std::string url;
  bool opens;
};

// Shell characters in a query are accepted, since they are legal in an address. Refusals come from
// the scheme, a missing host or recipient, or a space or control character.
const AddressCase kAddressCases[] = {
    {"https page", "https://ledgeline.example/privacy", true},
    {"http page with query", "http://example.com/a?b=1&c=$(id);'", true},
    {"scheme in capitals", "HTTPS://example.com", true},
    {"mail link", "mailto:support@ledgeline.example", true},
    {"empty", "", false},
    {"local file", "file:///etc/passwd", false},
    {"script", "javascript:alert(1)", false},
    {"app link", "market://details?id=x", false},
    {"option-like", "--help", false},
    {"no host", "https:///path", false},
    {"scheme only", "https://", false},
    {"mailto without address", "mailto:", false},
    {"scheme without slashes", "https:example.com", false},
    {"newline", "https://example.com/\nrm -rf ~", false},
    {"nul inside", std::string("https://example.com/\0x", 21), false},
    {"tab", "https://example.com/\tx", false},
    {"delete character", "https://example.com/\x7f", false},
    {"space", "https://example.com/a b", false},
};

TEST_F(ApplicationTest, OpensOnlyWebAndMailAddressesFreeOfControlCharacters) {
  for (const AddressCase& c : kAddressCases) {
    SCOPED_TRACE(c.label);
    // The log is cleared for each case, but the recorder keeps its history; that is why the number
    // opened is compared with the count taken beforehand.
    log.Clear();
    const std::size_t openedBefore = recorder->opened().size();

    EXPECT_EQ(Application::OpenURL(c.url), c.opens);

    if (c.opens) {
      ASSERT_EQ(recorder->opened().size(), openedBefore + 1);
      EXPECT_EQ(recorder->opened().back(), c.url);
      EXPECT_EQ(ErrorLines(), 0);
    } else {
      EXPECT_EQ(recorder->opened().size(), openedBefore);
      ASSERT_EQ(ErrorLines(), 1);
      // The refused address is quoted on one line, however it was damaged.
      EXPECT_EQ(log.lines().back().text.find('\n'), std::string::npos);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(log.lines().back().text.rfind("Not opening '", 0), 0u);
    }
  }
}

TEST_F(ApplicationTest, AnswersFalseWhenTheSystemHasNoBrowser) {
  recorder->SetBrowserMissing(true);
  EXPECT_FALSE(Application::OpenURL("https://ledgeline.example/privacy"));
  EXPECT_TRUE(recorder->opened().empty());
}

// A desktop without xdg-open: the caller hears that nothing opened, so it can say where the
// page is instead.
TEST_F(ApplicationTest, AnswersFalseWhenTheDesktopLauncherCannotStart) {
  // The list is the launcher command with its leading arguments; here it names a program that does
  // not exist.
  Application::SetUrlOpener(std::make_shared<DesktopUrlOpener>(std::vector<std::string>{"ledgeline-no-such-launcher"}));
  EXPECT_FALSE(Application::OpenURL("https://ledgeline.example/privacy"));
  ASSERT_EQ(ErrorLines(), 1);
  EXPECT_NE(log.lines().back().text.find("starting ledgeline-no-such-launcher failed"), std::string::npos);
}

// A game no host has given an opener (a tool, a test that forgot one) starts no program on the
// machine it runs on: the address is shown instead, as where no browser is.
TEST(ApplicationWithoutHostTest, OpensNothingBeforeAHostInstallsAnOpenerAndAfterItIsRemoved) {
  Engine engine;
  EXPECT_FALSE(Application::OpenURL("https://ledgeline.example/privacy"));
  auto recorder = std::make_shared<RecordingUrlOpener>();
  Application::SetUrlOpener(recorder);
  EXPECT_TRUE(Application::OpenURL("https://ledgeline.example/privacy"));
  Application::SetUrlOpener(nullptr);
  EXPECT_FALSE(Application::OpenURL("https://ledgeline.example/privacy"));
  EXPECT_EQ(recorder->opened().size(), 1u);
}

TEST(ApplicationFocusTest, CountsEachLossOnceAndNeverARegain) {
  struct Step {
    bool focused;
    unsigned long long lossesAdded;  // since the test began
  };
  // Repeated reports of one state are what SDL sends when a window is minimised after losing
  // focus: they must not count as a second loss.
  const Step steps[] = {{true, 0}, {false, 1}, {false, 1}, {true, 1}, {true, 1}, {false, 2}, {true, 2}};
  Engine engine;
  EXPECT_TRUE(Application::isFocused());  // a new game has the player's attention until told otherwise
  const unsigned long long before = Application::focusLosses();
  for (const Step& step : steps) {
    Application::SetFocused(step.focused);
    EXPECT_EQ(Application::isFocused(), step.focused);
    EXPECT_EQ(Application::focusLosses() - before, step.lossesAdded);
  }
}

// The desktop opener, run with a small launcher of our own instead of xdg-open.
class DesktopUrlOpenerTest : public ::testing::Test {
 protected:
  DesktopUrlOpenerTest() {
    Log::SetConsoleEnabled(false);
    std::filesystem::create_directories(directory);
  }
  ~DesktopUrlOpenerTest() override {
    std::filesystem::remove_all(directory);
    Log::SetConsoleEnabled(true);
  }

  // Writes its last argument, untouched, to `received`.
  DesktopUrlOpener RecordingLauncher() {
    // After `sh -c script`, the next argument becomes $0 and the one after it $1. The path is
    // therefore $0 and the address, which the opener appends last, is $1. Using '%s' writes it
    // without a newline and without reading percent signs as formats.
    return DesktopUrlOpener({"sh", "-c", "printf '%s' \"$1\" > \"$0\"", received.string()});
  }

  // A file that was never written reads as empty text.
  std::string Received() const {
    std::ifstream in(received, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  LogCapture log;
  // The process id keeps test runs at the same time apart. This must stay above `received`, which
  // is built from it.
  std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("ll-url-opener-" + std::to_string(::getpid()));
  std::filesystem::path received = directory / "received";
};

TEST_F(DesktopUrlOpenerTest, HandsTheAddressOverAsOneArgumentWithNoShellInBetween) {
  DesktopUrlOpener opener = RecordingLauncher();
  // Characters a shell would act on, all legal in an address.
  const std::string url = "https://example.com/a?c=$(touch${IFS}pwned)&d=`id`;e='f'|g";
  ASSERT_TRUE(opener.Open(url));
  // The launcher is a separate process, so the file is complete only once it has been waited for.
  ASSERT_TRUE(opener.WaitForLaunchers());
  EXPECT_EQ(Received(), url);
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DesktopUrlOpenerTest, RefusesABadAddressWithoutStartingAnything) {
  DesktopUrlOpener opener = RecordingLauncher();
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  EXPECT_EQ(opener.runningLaunchers(), 0u);
  EXPECT_FALSE(std::filesystem::exists(received));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(DesktopUrlOpenerTest, AMissingLauncherIsOneErrorAndFalse) {
  DesktopUrlOpener opener({"ledgeline-no-such-launcher"});
  // A command that cannot start is known at once, so Open itself answers false.
  EXPECT_FALSE(opener.Open("https://ledgeline.example/privacy"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.lines()[0].text.find("ledgeline-no-such-launcher"), std::string::npos);
}

TEST_F(DesktopUrlOpenerTest, ALauncherThatFailsIsReportedWhenWaitedFor) {
  DesktopUrlOpener opener({"false"});
  // The program `false` starts properly and then exits with status 1. Open reports the start, so
  // it answers true; the bad exit comes out of WaitForLaunchers.
  EXPECT_TRUE(opener.Open("https://ledgeline.example/privacy"));
  EXPECT_FALSE(opener.WaitForLaunchers());
  EXPECT_EQ(opener.runningLaunchers(), 0u);
}

}  // namespace
}  // namespace ll::test
