#include "engine/render/AdCreatives.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/LocalAdNetwork.h"
#include "engine/render/AdPlacement.h"
#include "engine/render/UiLayout.h"
#include "engine/render/UiPass.h"

namespace ll {

namespace {

// The made-up creatives: designers' values for the ads our own network serves.
struct CreativeLook {
  static constexpr const char* kBannerTitle = "Tiny Tower Farm";
  static constexpr const char* kBannerLine = "Free - Grow your own farm!";
  static constexpr const char* kBannerAction = "INSTALL";
  static constexpr const char* kHeadline = "BUBBLE BLAST BAY";
  static constexpr const char* kTagline = "Pop your way through 1000 levels!";
  static constexpr const char* kAction = "PLAY NOW";
  static constexpr const char* kBadge = "Ad";
  static constexpr Color kBannerBack{0.98f, 0.55f, 0.16f, 1.0f};
  static constexpr Color kBannerStripe{1.0f, 0.72f, 0.22f, 1.0f};
  static constexpr Color kBackdrop{0.29f, 0.12f, 0.52f, 1.0f};
  static constexpr Color kBackdropBand{0.36f, 0.17f, 0.62f, 1.0f};
  static constexpr Color kAccept{0.22f, 0.78f, 0.33f, 1.0f};
  static constexpr Color kBadgeBack{1.0f, 0.85f, 0.15f, 1.0f};
  static constexpr Color kBadgeText{0.15f, 0.1f, 0.0f, 1.0f};
  static constexpr Color kBubbles[] = {{1.0f, 0.33f, 0.4f, 1.0f},
                                       {0.25f, 0.7f, 1.0f, 1.0f},
                                       {1.0f, 0.82f, 0.2f, 1.0f},
                                       {0.4f, 0.9f, 0.45f, 1.0f},
                                       {0.85f, 0.45f, 1.0f, 1.0f}};
};

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.3f};

void AddBadge(UiPass& pass, Vector2 topLeft, float height) {
  const Rect badge{topLeft.x, topLeft.y - height, height * 1.5f, height};
  pass.AddBox(badge, CreativeLook::kBadgeBack, height * 0.25f);
  pass.AddText(CreativeLook::kBadge, badge, TextAlignment::MiddleCenter, height * 0.7f, CreativeLook::kBadgeText,
               {FontFace::Bold, false});
}

// A grid of coloured bubbles: the "screenshot" of the advertised game.
void AddBubbleBoard(UiPass& pass, const Rect& board) {
  pass.AddBox({board.x, board.y - board.height * 0.02f, board.width, board.height}, kShade, board.width * 0.06f,
              board.width * 0.02f);
  pass.AddBox(board, {0.14f, 0.06f, 0.3f, 1.0f}, board.width * 0.06f);
  constexpr int kColumns = 6, kRows = 7;
  const float cell = std::min(board.width / (kColumns + 0.5f), board.height / kRows);
  const Vector2 origin{board.center().x - cell * (static_cast<float>(kColumns - 1) * 0.5f + 0.25f),
                       board.center().y - cell * (kRows - 1) * 0.5f};
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Color colour = CreativeLook::kBubbles[(row * 3 + column * 2 + row / 2) % 5];
      const Vector2 centre =
          origin + Vector2{(static_cast<float>(column) + (row % 2) * 0.5f) * cell, static_cast<float>(row) * cell};
      pass.AddDisc(centre, cell * 0.44f, colour);
      pass.AddDisc(centre + Vector2{-0.15f, 0.15f} * cell, cell * 0.1f, {1.0f, 1.0f, 1.0f, 0.7f});
    }
  }
}

void AddBanner(UiPass& pass, const ads::VisibleBanner& banner, int width, int height) {
  const Rect strip = adplacement::BannerRect(banner.size, banner.position, width, height);
  const float h = strip.height;
  pass.AddBox(strip, CreativeLook::kBannerBack);
  pass.AddBox({strip.x, strip.y + h * 0.5f, strip.width, h * 0.5f}, CreativeLook::kBannerStripe);
  pass.AddBox({strip.x, strip.yMax() - 1.0f, strip.width, 1.0f}, {0.0f, 0.0f, 0.0f, 0.35f});
  const Rect icon{strip.x + h * 0.45f, strip.y + h * 0.12f, h * 0.76f, h * 0.76f};
  pass.AddBox(icon, {0.3f, 0.7f, 0.2f, 1.0f}, h * 0.16f);
  pass.AddDisc(icon.center() + Vector2{0.0f, -icon.height * 0.08f}, icon.height * 0.26f, {0.95f, 0.3f, 0.25f, 1.0f});
  pass.AddBox({icon.center().x - icon.width * 0.3f, icon.center().y + icon.height * 0.12f, icon.width * 0.6f,
               icon.height * 0.18f},
              {0.55f, 0.3f, 0.1f, 1.0f}, icon.height * 0.05f);
  const float textLeft = icon.xMax() + h * 0.25f;
  const Rect button{strip.xMax() - h * 2.3f, strip.y + h * 0.2f, h * 2.0f, h * 0.6f};
  const Rect title{textLeft, strip.y + h * 0.5f, button.x - textLeft, h * 0.42f};
  const Rect line{textLeft, strip.y + h * 0.1f, button.x - textLeft, h * 0.36f};
  pass.AddText(CreativeLook::kBannerTitle, title, TextAlignment::LowerLeft, h * 0.25f, kWhite, {FontFace::Bold, true});
  pass.AddText(CreativeLook::kBannerLine, line, TextAlignment::UpperLeft, h * 0.17f, {0.25f, 0.1f, 0.0f, 1.0f},
               {FontFace::Regular, false});
  pass.AddBox(button, CreativeLook::kAccept, button.height * 0.5f);
  pass.AddText(CreativeLook::kBannerAction, button, TextAlignment::MiddleCenter, h * 0.24f, kWhite,
               {FontFace::Bold, true});
  AddBadge(pass, {strip.x + 2.0f, strip.yMax() - 2.0f}, h * 0.26f);
}

void AddCountdown(UiPass& pass, const ads::ShowingAd& ad, int width, int height) {
  const Rect button = AdCreatives::CloseButtonRect(width, height);
  const Vector2 centre = button.center();
  const float radius = button.width * 0.5f;
  pass.AddDisc(centre, radius, {0.0f, 0.0f, 0.0f, 0.45f});
  pass.AddRing(centre, radius, std::max(radius * 0.1f, 1.5f), {1.0f, 1.0f, 1.0f, 0.8f});
  const std::string label = uilayout::CountdownLabel(ad.remainingSeconds, ad.canClose);
  pass.AddText(label, button, TextAlignment::MiddleCenter, radius * 1.0f, kWhite, {FontFace::Bold, false});
}

// The backdrop covers the whole window, as an ad SDK's own screen would; what it shows is laid
// out in the play area, a phone's screen.
void AddFullScreen(UiPass& pass, const ads::ShowingAd& ad, int width, int height) {
  pass.AddBox({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, CreativeLook::kBackdrop);
  const Rect area = adplacement::AdArea(width, height);
  const float w = area.width, h = area.height;
  const float unit = std::min(w, h);
  // Window px of a point given in px of the area.
  const auto at = [&area](float x, float y) { return Vector2{area.x + x, area.y + y}; };
  const auto box = [&at](float x, float y, float boxWidth, float boxHeight) {
    const Vector2 corner = at(x, y);
    return Rect{corner.x, corner.y, boxWidth, boxHeight};
  };
  for (int band = 0; band < 6; band += 2) {
    pass.AddBox({0.0f, area.y + h * static_cast<float>(band) / 6.0f, static_cast<float>(width), h / 6.0f},
                CreativeLook::kBackdropBand);
  }
  // Loose bubbles floating over the backdrop.
  const Vector2 floating[] = {{0.12f, 0.9f}, {0.85f, 0.72f}, {0.08f, 0.35f}, {0.92f, 0.2f}, {0.5f, 0.06f}};
  for (std::size_t i = 0; i < std::size(floating); ++i) {
    Color colour = CreativeLook::kBubbles[i % 5];
    colour.a = 0.5f;
    pass.AddDisc(at(floating[i].x * w, floating[i].y * h), unit * (0.06f + 0.02f * static_cast<float>(i % 3)), colour);
  }
  const Rect headline = box(w * 0.06f, h * 0.74f, w * 0.88f, h * 0.14f);
  pass.AddText(CreativeLook::kHeadline, headline, TextAlignment::MiddleCenter, unit * 0.085f, kWhite,
               {FontFace::Bold, true});
  pass.AddText(CreativeLook::kTagline, box(w * 0.08f, h * 0.68f, w * 0.84f, h * 0.06f), TextAlignment::MiddleCenter,
               unit * 0.045f, {1.0f, 0.9f, 0.5f, 1.0f}, {FontFace::Regular, true});
  const float boardSide = std::min(w * 0.78f, h * 0.42f);
  AddBubbleBoard(pass, box((w - boardSide) * 0.5f, h * 0.22f, boardSide, boardSide * 1.0f));
  const Rect action = box(w * 0.2f, h * 0.08f, w * 0.6f, unit * 0.16f);
  pass.AddBox({action.x, action.y - action.height * 0.08f, action.width, action.height}, kShade, action.height * 0.5f,
              action.height * 0.05f);
  pass.AddBox(action, CreativeLook::kAccept, action.height * 0.5f);
  pass.AddText(CreativeLook::kAction, action, TextAlignment::MiddleCenter, action.height * 0.45f, kWhite,
               {FontFace::Bold, true});
  const float margin = unit * uilayout::AdLook::kCloseMarginShare;
  AddBadge(pass, at(margin, h - margin), unit * 0.06f);
  if (ad.format == ads::AdFormat::Rewarded) {
    const std::string reward = uilayout::RewardLabel(ad.remainingSeconds, ad.canClose);
    if (!reward.empty()) {
      const Rect pill = box(w * 0.28f, h - margin - unit * 0.1f, w * 0.44f, unit * 0.09f);
      pass.AddBox(pill, {0.0f, 0.0f, 0.0f, 0.45f}, pill.height * 0.5f);
      pass.AddText(reward, pill, TextAlignment::MiddleCenter, pill.height * 0.5f, kWhite, {FontFace::Bold, false});
    }
  }
  AddCountdown(pass, ad, width, height);
}

}  // namespace

void AdCreatives::Add(UiPass& pass, int width, int height) {
  const ads::LocalAdNetwork* network = ads::LocalAdNetwork::Find();
  if (!network) return;
  pass.ClearClip();
  for (const ads::VisibleBanner& banner : network->visibleBanners()) AddBanner(pass, banner, width, height);
  if (const std::optional<ads::ShowingAd> ad = network->showingAd()) AddFullScreen(pass, *ad, width, height);
}

Rect AdCreatives::CloseButtonRect(int width, int height) { return adplacement::CloseButtonRect(width, height); }

bool AdCreatives::HandlePress(Vector2 point, int width, int height) {
  ads::LocalAdNetwork* network = ads::LocalAdNetwork::Find();
  if (!network || !network->showingAd()) return false;
  if (CloseButtonRect(width, height).Contains(point)) network->CloseShowingAd();
  return true;
}

}  // namespace ll
