#pragma once
// The local ad network's made-up creatives: their designers' values and where their parts go on
// a phone's screen. Pure arithmetic in whatever unit the screen is measured in (the overlay uses
// its canvas's reference px), origin bottom-left, so the overlay and the tests share it.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/platform/AdTypes.h"
#include "engine/ui/RectTransform.h"

namespace ll::adlayout {

// The creatives' words, colours and proportions: a made-up ad for a made-up game.
struct AdLook {
  static constexpr const char* kBannerTitle = "Tiny Tower Farm";
  static constexpr const char* kBannerLine = "Free - Grow your own farm!";
  static constexpr const char* kBannerAction = "INSTALL";
  static constexpr const char* kHeadline = "BUBBLE BLAST BAY";
  static constexpr const char* kTagline = "Pop your way through 1000 levels!";
  static constexpr const char* kAction = "PLAY NOW";
  static constexpr const char* kBadge = "Ad";
  static constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kBannerBack{0.98f, 0.55f, 0.16f, 1.0f};
  static constexpr Color kBannerStripe{1.0f, 0.72f, 0.22f, 1.0f};
  static constexpr Color kBannerEdge{0.0f, 0.0f, 0.0f, 0.35f};
  static constexpr Color kBannerLineText{0.25f, 0.1f, 0.0f, 1.0f};
  static constexpr Color kBackdrop{0.29f, 0.12f, 0.52f, 1.0f};
  static constexpr Color kBackdropBand{0.36f, 0.17f, 0.62f, 1.0f};
  static constexpr Color kTaglineText{1.0f, 0.9f, 0.5f, 1.0f};
  static constexpr Color kAccept{0.22f, 0.78f, 0.33f, 1.0f};
  static constexpr Color kBadgeBack{1.0f, 0.85f, 0.15f, 1.0f};
  static constexpr Color kBadgeText{0.15f, 0.1f, 0.0f, 1.0f};
  static constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.45f};  // behind the countdown and the reward's promise
  static constexpr Color kCountdownRing{1.0f, 1.0f, 1.0f, 0.8f};
  static constexpr Color kBubbles[] = {{1.0f, 0.33f, 0.4f, 1.0f},
                                       {0.25f, 0.7f, 1.0f, 1.0f},
                                       {1.0f, 0.82f, 0.2f, 1.0f},
                                       {0.4f, 0.9f, 0.45f, 1.0f},
                                       {0.85f, 0.45f, 1.0f, 1.0f}};
  static constexpr float kFloatingBubbleAlpha = 0.5f;
  static constexpr float kCloseButtonShare = 0.11f;  // side of the close button, share of the screen's shorter side
  static constexpr float kCloseMarginShare = 0.03f;  // gap to the top-right corner, share of the shorter side
};

// What the full-screen creative's corner shows: the whole seconds left ("5", "4", ... "1"),
// then "X" once the player may close it.
inline std::string CountdownLabel(float remainingSeconds, bool canClose) {
  if (canClose) return "X";
  const float seconds = std::isfinite(remainingSeconds) ? std::max(remainingSeconds, 0.0f) : 0.0f;
  return std::to_string(std::max(1, static_cast<int>(std::ceil(seconds))));
}

// The rewarded ad's promise while it counts down; empty once the reward is earned.
inline std::string RewardLabel(float remainingSeconds, bool canClose) {
  if (canClose) return "";
  return "Reward in " + CountdownLabel(remainingSeconds, false) + " s";
}

// The square in the top-right corner that closes a full-screen ad.
inline Rect CloseButtonRect(float screenWidth, float screenHeight) {
  const float shorter = std::max(std::min(screenWidth, screenHeight), 1.0f);
  const float side = shorter * AdLook::kCloseButtonShare;
  const float margin = shorter * AdLook::kCloseMarginShare;
  return {screenWidth - margin - side, screenHeight - margin - side, side, side};
}

// A banner's strip: its dp size stretched to the screen's width (a phone's 320 dp are its full
// width), at its edge of the screen.
inline Rect BannerRect(ads::AdSize size, ads::AdPosition position, float screenW, float screenH) {
  const float dpWidth = static_cast<float>(std::max(size.width, 1));
  const float pixelsPerDp = screenW / static_cast<float>(ads::AdSize::Banner.width);
  const float width = std::min(dpWidth * pixelsPerDp, screenW);
  const float height = std::min(static_cast<float>(std::max(size.height, 1)) * width / dpWidth, screenH);
  float x = (screenW - width) * 0.5f;
  float y = 0.0f;
  switch (position) {
    case ads::AdPosition::Top: y = screenH - height; break;
    case ads::AdPosition::TopLeft:
      x = 0.0f;
      y = screenH - height;
      break;
    case ads::AdPosition::TopRight:
      x = screenW - width;
      y = screenH - height;
      break;
    case ads::AdPosition::BottomLeft: x = 0.0f; break;
    case ads::AdPosition::BottomRight: x = screenW - width; break;
    case ads::AdPosition::Center: y = (screenH - height) * 0.5f; break;
    case ads::AdPosition::Bottom: break;
  }
  return {x, y, width, height};
}

}  // namespace ll::adlayout
