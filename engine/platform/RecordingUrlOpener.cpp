/*
 * Records addresses in call order, or refuses them while the browser is missing.
 */
#include "engine/platform/RecordingUrlOpener.h"

namespace ll {

bool RecordingUrlOpener::Open(const std::string& url) {
  if (browserMissing_) return false;
  opened_.push_back(url);
  return true;
}

}  // namespace ll
