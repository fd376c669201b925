#include "engine/platform/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"

namespace ll {
namespace {

// The opener until the platform's host sets its own: a game without one (a tool, a test) has no
// browser, so it shows the address instead.
class NoBrowser final : public UrlOpener {
 public:
  bool Open(const std::string&) override { return false; }
};

// What the current engine's game asked of the platform and heard from it.
struct ApplicationState final : EngineSystem {
  std::shared_ptr<UrlOpener> opener = std::make_shared<NoBrowser>();
  bool focused = true;
  unsigned long long focusLosses = 0;
  bool quitRequested = false;
};

ApplicationState& state() { return Engine::CurrentSystem<ApplicationState>("Application"); }

}  // namespace

bool Application::OpenURL(const std::string& url) {
  if (const std::string reason = WebAddress::RefusalReason(url); !reason.empty()) {
    Log::Error("Not opening '" + WebAddress::Printable(url) + "': " + reason);
    return false;
  }
  return urlOpener().Open(url);
}

void Application::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
  state().opener = opener ? std::move(opener) : std::make_shared<NoBrowser>();
}

UrlOpener& Application::urlOpener() { return *state().opener; }

void Application::SetFocused(bool focused) {
  ApplicationState& s = state();
  if (s.focused && !focused) ++s.focusLosses;
  s.focused = focused;
}

bool Application::isFocused() { return state().focused; }

unsigned long long Application::focusLosses() { return state().focusLosses; }

void Application::Quit() { state().quitRequested = true; }

bool Application::quitRequested() { return state().quitRequested; }

}  // namespace ll
