/*
 * Resolves the feedback constant and the chain from activity to window to decor view during
 * construction, so a later pulse needs just one call on the kept view.
 */
#include "game/course/HapticFeedbackManager.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidJavaClass.h"

namespace ll::game {

HapticFeedbackManager::HapticFeedbackManager() {
  AndroidJavaClass constants("android.view.HapticFeedbackConstants");
  HapticFeedbackConstantsKey = constants.GetStatic<int>("VIRTUAL_KEY");
  AndroidJavaClass player(AndroidBridge::kPlayerClassName);
  AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
  AndroidJavaObject window = activity.Call<AndroidJavaObject>("getWindow");
  decorView = window.Call<AndroidJavaObject>("getDecorView");
}

bool HapticFeedbackManager::Execute() {
  // Off Android the view is empty, so the call is skipped and false tells the caller that no pulse
  // was performed.
  if (decorView.isNull()) return false;
  return decorView.Call<bool>("performHapticFeedback", HapticFeedbackConstantsKey);
}

}  // namespace ll::game
