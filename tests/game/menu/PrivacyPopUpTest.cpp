/*
 * Checks what the menu's privacy button does with and without a browser, by swapping the UrlOpener
 * that Application uses before the button is pressed. One suite compares the pop-up's visibility
 * with what each opener should lead to. The other forces the pop-up open with a missing browser,
 * closes it by button or back key, and compares the saved entries with a snapshot taken just
 * before the press.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "tests/game/menu/MenuFixture.h"

namespace ll::test {
namespace {

class PrivacyPopUpTest : public MenuFixture {
 protected:
  // The pop-up's address as one piece again, its line breaks taken out.
  std::string ShownAddress() const {
    std::string address = menu->privacyAddress->text;
    std::erase(address, '\n');
    return address;
  }
};

struct OpenerCase {
  const char* name;
  // A factory rather than a ready opener, so the opener is made when the test runs, not when the
  // cases are registered.
  std::function<std::shared_ptr<UrlOpener>()> opener;
  bool opens;
};

class PrivacyOpenerTest : public PrivacyPopUpTest, public ::testing::WithParamInterface<OpenerCase> {};

// The page opens in the browser; only where none opens does the menu show where it is.
TEST_P(PrivacyOpenerTest, TheAddressShowsOnlyWhenNoBrowserOpens) {
  Application::SetUrlOpener(GetParam().opener());
  OpenMenu();
  ASSERT_TRUE(UIEventSystem::PressButton("PrivacyButton"));
  Frame();
  EXPECT_EQ(Shown(menu->privacyPopUp), !GetParam().opens);
  // Checked in every case, so the text must hold the full address even while the pop-up is hidden.
  EXPECT_EQ(ShownAddress(), build_settings::kPrivacyPolicyUrl);
}

INSTANTIATE_TEST_SUITE_P(Openers, PrivacyOpenerTest,
                         ::testing::Values(OpenerCase{"BrowserOpens",
                                                      [] { return std::make_shared<RecordingUrlOpener>(); }, true},
                                           OpenerCase{"NoBrowser",
                                                      [] {
                                                        auto opener = std::make_shared<RecordingUrlOpener>();
                                                        opener->SetBrowserMissing(true);
                                                        return opener;
                                                      },
                                                      false},
                                           // A desktop without xdg-open: the launcher cannot even be started.
                                           OpenerCase{"NoLauncher",
                                                      [] {
                                                        return std::make_shared<DesktopUrlOpener>(
                                                            std::vector<std::string>{"ledgeline-no-such-launcher"});
                                                      },
                                                      false}),
                         [](const auto& test) { return std::string(test.param.name); });

struct CloseCase {
  const char* name;
  bool backKey;  // else the OK button
};

class PrivacyCloseTest : public PrivacyPopUpTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PrivacyCloseTest, OkOrTheBackKeyClosesThePopUpAndChangesNothing) {
  auto opener = std::make_shared<RecordingUrlOpener>();
  opener->SetBrowserMissing(true);
  Application::SetUrlOpener(opener);
  // The roster draws one entry per frame; letting it finish keeps its drawing out of the stretch
  // between the two snapshots.
  OpenMenuAndDrawRoster();
  const auto before = store->Snapshot();
  ASSERT_TRUE(UIEventSystem::PressButton("PrivacyButton"));
  Frame();
  // Without this stop, a pop-up that never opened would pass the closed check further down.
  ASSERT_TRUE(Shown(menu->privacyPopUp));
  if (GetParam().backKey) {
    PressBackKey();
  } else {
    ASSERT_TRUE(UIEventSystem::PressButton("PrivacyOkButton"));
  }
  // Shown reads activeSelf, so half a second of game time is left for the window to be switched
  // off.
  Wait(0.5);
  EXPECT_FALSE(Shown(menu->privacyPopUp));
  // Compares contents, not the number of writes: storing the same value again would still pass.
  EXPECT_EQ(store->Snapshot(), before);
  EXPECT_EQ(engine->sceneManager().activeScene().buildIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, PrivacyCloseTest,
                         ::testing::Values(CloseCase{"OkButton", false}, CloseCase{"BackKey", true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ll::test
