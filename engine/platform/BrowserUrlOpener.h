#pragma once
#include <string>

#include "engine/platform/UrlOpener.h"

namespace ll {

// Opens addresses in a new tab of the browser the game runs in (the browser build's opener). The
// new page gets no handle back to the game's. A browser that blocks the tab makes Open false, so
// the game shows the address instead, as on a desktop without a browser.
class BrowserUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace ll
