/*
 * Paints two small pictures from boxes and discs, sized as fractions of the given rectangle so
 * they keep their look at any size. Shapes are added back to front, and each colour passes through
 * Faded so a picture fades as a whole.
 */
#include "engine/render/AdCreatives.h"

#include <algorithm>

#include "engine/render/UiPass.h"
#include "engine/ui/AdCreativeLayout.h"

namespace ll {

namespace {

constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.3f};
constexpr Color kBoard{0.14f, 0.06f, 0.3f, 1.0f};
constexpr Color kShine{1.0f, 1.0f, 1.0f, 0.7f};
constexpr Color kTile{0.3f, 0.7f, 0.2f, 1.0f};
constexpr Color kTomato{0.95f, 0.3f, 0.25f, 1.0f};
constexpr Color kStalk{0.55f, 0.3f, 0.1f, 1.0f};

// Scales the alpha instead of replacing it: kShade's 0.3 with alpha 0.5 gives 0.15.
Color Faded(Color colour, float alpha) {
  colour.a *= alpha;
  return colour;
}

}  // namespace

void AdCreatives::AddGameBoard(UiPass& pass, const Rect& board, float alpha) {
  pass.AddBox({board.x, board.y - board.height * 0.02f, board.width, board.height}, Faded(kShade, alpha),
              board.width * 0.06f, board.width * 0.02f);
  pass.AddBox(board, Faded(kBoard, alpha), board.width * 0.06f);
  constexpr int kColumns = 6, kRows = 7;
  // Odd rows sit half a cell to the right, so the grid needs 6.5 cells of width; taking the
  // smaller fit keeps the discs inside the board.
  const float cell = std::min(board.width / (kColumns + 0.5f), board.height / kRows);
  const Vector2 origin{board.center().x - cell * (static_cast<float>(kColumns - 1) * 0.5f + 0.25f),
                       board.center().y - cell * (kRows - 1) * 0.5f};
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // Two steps per column, modulo 5, keep neighbours in a row different: row 1 runs 3, 0, 2, 4,
      // 1, 3.
      const Color colour = adlayout::AdLook::kBubbles[(row * 3 + column * 2 + row / 2) % 5];
      const Vector2 centre =
          origin + Vector2{(static_cast<float>(column) + (row % 2) * 0.5f) * cell, static_cast<float>(row) * cell};
      pass.AddDisc(centre, cell * 0.44f, Faded(colour, alpha));
      pass.AddDisc(centre + Vector2{-0.15f, 0.15f} * cell, cell * 0.1f, Faded(kShine, alpha));
    }
  }
}

void AdCreatives::AddAppIcon(UiPass& pass, const Rect& icon, float alpha) {
  pass.AddBox(icon, Faded(kTile, alpha), icon.height * 0.21f);
  pass.AddDisc(icon.center() + Vector2{0.0f, -icon.height * 0.08f}, icon.height * 0.26f, Faded(kTomato, alpha));
  pass.AddBox({icon.center().x - icon.width * 0.3f, icon.center().y + icon.height * 0.12f, icon.width * 0.6f,
               icon.height * 0.18f},
              Faded(kStalk, alpha), icon.height * 0.05f);
}

}  // namespace ll
