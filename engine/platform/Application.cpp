#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"

namespace ll {
namespace {

std::shared_ptr<UrlOpener>& currentOpener() {
  static std::shared_ptr<UrlOpener> opener = SystemUrlOpener();
  return opener;
}

struct FocusState {
  bool focused = true;
  unsigned long long losses = 0;
};

FocusState& focusState() {
  static FocusState state;
  return state;
}

bool& quitFlag() {
  static bool requested = false;
  return requested;
}

}  // namespace

bool Application::OpenURL(const std::string& url) {
  if (const std::string reason = WebAddress::RefusalReason(url); !reason.empty()) {
    Log::Error("Not opening '" + WebAddress::Printable(url) + "': " + reason);
    return false;
  }
  return urlOpener().Open(url);
}

void Application::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
  currentOpener() = opener ? std::move(opener) : SystemUrlOpener();
}

UrlOpener& Application::urlOpener() { return *currentOpener(); }

void Application::SetFocused(bool focused) {
  FocusState& state = focusState();
  if (state.focused && !focused) ++state.losses;
  state.focused = focused;
}

bool Application::isFocused() { return focusState().focused; }

unsigned long long Application::focusLosses() { return focusState().losses; }

void Application::Quit() { quitFlag() = true; }

bool Application::quitRequested() { return quitFlag(); }

void Application::ForgetQuitRequest() { quitFlag() = false; }

}  // namespace ll
