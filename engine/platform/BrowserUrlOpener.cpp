#include "engine/platform/BrowserUrlOpener.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"

namespace ll {

bool BrowserUrlOpener::Open(const std::string& url) {
  if (const std::string reason = WebAddress::RefusalReason(url); !reason.empty()) {
    Log::Error("Not opening '" + WebAddress::Printable(url) + "': " + reason);
    return false;
  }
  // The address reaches the page as a string argument, never as script text.
  const int opened = EM_ASM_INT(
      {
        const page = window.open(UTF8ToString($0), '_blank');
        if (!page) return 0;
        page.opener = null;
        return 1;
      },
      url.c_str());
  if (!opened) Log::Error("Cannot open '" + WebAddress::Printable(url) + "': the browser blocked the new tab");
  return opened != 0;
}

}  // namespace ll
