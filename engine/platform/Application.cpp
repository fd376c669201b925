#include "engine/platform/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"

namespace ll {
namespace {

// What the current engine's game asked of the platform and heard from it.
struct ApplicationState final : EngineSystem {
  std::shared_ptr<UrlOpener> opener = SystemUrlOpener();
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
  state().opener = opener ? std::move(opener) : SystemUrlOpener();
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
