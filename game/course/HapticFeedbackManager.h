#pragma once
#include "engine/platform/AndroidJavaObject.h"

namespace ll::game {

// Android's haptic feedback on the current activity's window, reached through the engine's
// bridge. The decor view is looked up once, when the manager is made.
class HapticFeedbackManager {
 public:
  HapticFeedbackManager();

  int HapticFeedbackConstantsKey = 0;  // android.view.HapticFeedbackConstants.VIRTUAL_KEY
  AndroidJavaObject decorView;         // of the current activity's window; empty without Android

  // True when Android performed the feedback; false without a decor view.
  bool Execute();
};

}  // namespace ll::game
