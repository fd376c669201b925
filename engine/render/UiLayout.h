#pragma once
// Where interface text and the ad creatives' parts go on screen. Pure arithmetic with no GL, so
// the desktop renderer and the tests share it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AdTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ll::uilayout {

// How a font measures, in screen px at the size being laid out.
struct FontMetrics {
  float lineHeight = 0.0f;                         // px from one baseline to the next
  float capHeight = 0.0f;                          // px from the baseline to the top of a capital letter
  std::function<float(std::string_view)> measure;  // px wide, for a run of text without breaks
};

// One line of laid-out text: its characters and where its baseline starts, screen px.
struct TextLine {
  std::string text;
  float x = 0.0f;         // px, left end of the line
  float baseline = 0.0f;  // px, origin bottom-left
  float width = 0.0f;     // px
};

// Splits `text` into lines no wider than `maxWidth`: at explicit line breaks, and before a word
// that would cross the edge. A word wider than the box keeps a line of its own rather than being
// cut mid-word.
inline std::vector<std::string> WrapText(std::string_view text, float maxWidth, const FontMetrics& font) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t breakAt = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = text.substr(start, breakAt - start);
    std::string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
      const std::size_t wordEnd = std::min(paragraph.find(' ', i), paragraph.size());
      const std::string_view word = paragraph.substr(i, wordEnd - i);
      const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (!line.empty() && font.measure(candidate) > maxWidth) {
        lines.push_back(std::move(line));
        line = std::string(word);
      } else {
        line = candidate;
      }
      i = wordEnd + 1;
    }
    lines.push_back(std::move(line));
    start = breakAt + 1;
  }
  return lines;
}

inline int HorizontalPlace(TextAlignment alignment) {
  return static_cast<int>(alignment) % 3;
}  // 0 left, 1 centre, 2 right
inline int VerticalPlace(TextAlignment alignment) {
  return static_cast<int>(alignment) / 3;
}  // 0 upper, 1 middle, 2 lower

// Wrapped lines placed inside `box` (screen px, origin bottom-left) by one of the nine
// alignments. A block taller than the box overflows evenly for middle alignment, downwards for
// upper and upwards for lower, as the big engines' labels do.
inline std::vector<TextLine> LayoutText(std::string_view text, const Rect& box, TextAlignment alignment,
                                        const FontMetrics& font) {
  std::vector<TextLine> placed;
  const std::vector<std::string> lines = WrapText(text, box.width, font);
  const float blockHeight = font.lineHeight * static_cast<float>(lines.size());
  float top = box.yMax();
  switch (VerticalPlace(alignment)) {
    case 1: top = box.center().y + blockHeight * 0.5f; break;
    case 2: top = box.yMin() + blockHeight; break;
    default: break;
  }
  float lineTop = top;
  for (const std::string& line : lines) {
    TextLine out;
    out.width = font.measure(line);
    switch (HorizontalPlace(alignment)) {
      case 1: out.x = box.center().x - out.width * 0.5f; break;
      case 2: out.x = box.xMax() - out.width; break;
      default: out.x = box.xMin(); break;
    }
    // Capitals sit centred in their line, so a one-line label in the middle looks centred.
    out.baseline = lineTop - (font.lineHeight + font.capHeight) * 0.5f;
    out.text = line;
    placed.push_back(std::move(out));
    lineTop -= font.lineHeight;
  }
  return placed;
}

// The ad creatives' proportions: designers' values for the made-up ads.
struct AdLook {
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

// The square in the top-right corner that closes a full-screen ad, screen px, origin bottom-left.
inline Rect CloseButtonRect(int screenWidth, int screenHeight) {
  const float shorter = static_cast<float>(std::max(std::min(screenWidth, screenHeight), 1));
  const float side = shorter * AdLook::kCloseButtonShare;
  const float margin = shorter * AdLook::kCloseMarginShare;
  return {static_cast<float>(screenWidth) - margin - side, static_cast<float>(screenHeight) - margin - side, side,
          side};
}

// A banner's strip: its dp size stretched to the screen's width (a phone's 320 dp are its full
// width), at its edge of the screen. Screen px, origin bottom-left.
inline Rect BannerRect(ads::AdSize size, ads::AdPosition position, int screenWidth, int screenHeight) {
  const float screenW = static_cast<float>(screenWidth), screenH = static_cast<float>(screenHeight);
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

}  // namespace ll::uilayout
