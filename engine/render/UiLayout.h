#pragma once
// Where interface text goes on screen. Pure arithmetic with no GL, so the desktop renderer and
// the tests share it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

namespace detail {

// A paragraph's lines before a word would cross the edge. A word wider than the box keeps a line
// of its own rather than being cut mid-word.
inline std::vector<std::string> BreakParagraph(std::string_view paragraph, float maxWidth, const FontMetrics& font) {
  std::vector<std::string> lines;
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
  return lines;
}

// One word alone under a block of text reads as a leftover ("level!" under "Finish first to
// reach the next"): the line above hands its last word down, when the two still fit together and
// the line above keeps a word, so only a paragraph of three words or more changes.
inline void KeepTheLastWordCompany(std::vector<std::string>& lines, float maxWidth, const FontMetrics& font) {
  if (lines.size() < 2) return;
  std::string& last = lines.back();
  std::string& above = lines[lines.size() - 2];
  if (last.find(' ') != std::string::npos) return;
  const std::size_t split = above.find_last_of(' ');
  if (split == std::string::npos || split == 0) return;
  std::string joined = above.substr(split + 1) + " " + last;
  if (font.measure(joined) > maxWidth) return;
  above.erase(split);
  last = std::move(joined);
}

}  // namespace detail

// Splits `text` into lines no wider than `maxWidth`: at explicit line breaks, and before a word
// that would cross the edge, without leaving a paragraph's last word alone on its line.
inline std::vector<std::string> WrapText(std::string_view text, float maxWidth, const FontMetrics& font) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t breakAt = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = text.substr(start, breakAt - start);
    std::vector<std::string> broken = detail::BreakParagraph(paragraph, maxWidth, font);
    detail::KeepTheLastWordCompany(broken, maxWidth, font);
    for (std::string& line : broken) lines.push_back(std::move(line));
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

}  // namespace ll::uilayout
