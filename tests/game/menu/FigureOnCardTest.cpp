/*
 * Checks that a menu figure in the 3D world lines up with its card in the 2D interface. Project
 * turns a world position into screen pixels, and the tests compare the result with the card's
 * screen rectangle. The first suite builds a tilted camera, one card and one figure by hand; the
 * second opens the real menu and checks its roster. Frames have to run before positions are read,
 * because the figures are placed during them.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/menu/FigureOnCard.h"
#include "tests/game/menu/MenuFixture.h"

namespace ll::test {
namespace {

Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// Where a world point is seen on screen, px from the bottom left.
Vector2 Project(const Camera& camera, Vector3 world) {
  const Vector2 size = ScreenSize();
  // The aspect ratio comes from the current screen size, so the projection matches the pixels that
  // the result is scaled to.
  const Vector4 clip = camera.ProjectionMatrix(size.x / size.y) * camera.ViewMatrix() * Vector4(world, 1.0f);
  // Dividing by w gives coordinates from -1 to 1 for what is in view; these are moved to 0 to 1
  // and scaled to pixels. On a screen 1000 px wide, an x of 0.5 becomes (0.5 + 1) * 0.5 * 1000 =
  // 750. Points off screen fall outside 0 to the width, which the roster test relies on.
  return (Vector2(clip) / clip.w + 1.0f) * 0.5f * size;
}

class FigureOnCardTest : public SceneFixture {
 protected:
  FigureOnCardTest() {
    GameObject& eye = scene->CreateGameObject("Camera");
    eye.transform().setPosition({1.0f, 2.0f, -3.0f});
    // The camera is turned about two axes and moved off the origin, so code that mixed up world
    // axes and camera axes would fail here.
    eye.transform().setRotation(AngleAxis(15.0f, kRight) * AngleAxis(-10.0f, kUp));
    camera = &eye.AddComponent<Camera>();
    GameObject& cardObject = scene->CreateGameObject("Card");
    card = &cardObject.AddComponent<RectTransform>();
    card->Place({0.0f, 0.0f}, {300.0f, 500.0f}, {200.0f, 240.0f});
    GameObject& figureObject = scene->CreateGameObject("Figure");
    figure = &figureObject.AddComponent<game::FigureOnCard>();
    figure->card = *card;
    figure->view = *camera;
  }

  Camera* camera = nullptr;
  RectTransform* card = nullptr;
  game::FigureOnCard* figure = nullptr;
};

TEST_F(FigureOnCardTest, TheFigureStandsWhereTheCardsPointIsSeenAtItsDistance) {
  Frame();
  const Rect area = card->screenRect();
  const Vector2 expected = area.min() + area.size() * figure->cardPoint;
  const Vector3 at = figure->transform().position();
  EXPECT_NEAR(glm::distance(Project(*camera, at), expected), 0.0f, 0.5f);
  const Vector3 offset = at - camera->transform().position();
  // The dot product measures depth along the view direction. The straight-line distance to a
  // figure away from the screen's centre is longer than figure->distance.
  EXPECT_NEAR(glm::dot(offset, camera->transform().forward()), figure->distance, 1e-3f);
}

TEST_F(FigureOnCardTest, TheFigureFillsItsShareOfTheCardsHeightAndFacesTheCamera) {
  Frame();
  const float scale = figure->transform().localScale().y;
  const Vector3 up = camera->transform().up();
  const Vector3 foot = figure->transform().position();
  // The head is taken along the camera's up, not the world's, as the camera is tilted.
  const Vector3 head = foot + up * (figure->figureHeight * scale);
  const float seenHeight = glm::distance(Project(*camera, foot), Project(*camera, head));
  EXPECT_NEAR(seenHeight, card->screenRect().height * figure->heightShare, 2.0f);
  // A dot product of -1 means the two forward directions are opposite, so the figure looks back
  // towards the camera.
  EXPECT_NEAR(glm::dot(figure->transform().forward(), camera->transform().forward()), -1.0f, 1e-4f);
}

TEST_F(FigureOnCardTest, TheFigureFollowsItsCardWhenTheCardMoves) {
  Frame();
  card->setAnimatedOffset({400.0f, -200.0f});
  Frame();
  const Rect area = card->screenRect();
  const Vector2 expected = area.min() + area.size() * figure->cardPoint;
  EXPECT_NEAR(glm::distance(Project(*camera, figure->transform().position()), expected), 0.0f, 0.5f);
}

class MenuRosterFigureTest : public MenuFixture {};

// The roster's figures wait off screen with their window and slide in on their cards.
TEST_F(MenuRosterFigureTest, RosterFiguresSlideInWithTheSelectionWindow) {
  OpenMenuAndDrawRoster();
  const Camera& view = *Camera::main();
  const float width = ScreenSize().x;
  for (const Ref<game::ChangeAnimator>& entry : menu->allModels) {
    EXPECT_GT(Project(view, entry->transform().position()).x, width) << entry->gameObject().name();
  }
  ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
  Simulate(0.6f);
  for (const Ref<game::ChangeAnimator>& entry : menu->allModels) {
    const std::string key = entry->gameObject().name();
    GameObject* cardObject = scene->Find(key + "Card");
    ASSERT_NE(cardObject, nullptr) << key;
    const Rect area = cardObject->GetComponent<RectTransform>()->screenRect();
    EXPECT_TRUE(area.Contains(Project(view, entry->transform().position()))) << key;
  }
}

// Every card of the four-column grid lies on screen, clear of its neighbours.
TEST_F(MenuRosterFigureTest, TheRosterCardsFitOnScreenWithoutOverlapping) {
  OpenMenuAndDrawRoster();
  ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
  Simulate(0.6f);
  const Rect screen{0.0f, 0.0f, ScreenSize().x, ScreenSize().y};
  std::vector<Rect> cards;
  for (const Ref<game::ChangeAnimator>& entry : menu->allModels) {
    const Rect r = scene->Find(entry->gameObject().name() + "Card")->GetComponent<RectTransform>()->screenRect();
    EXPECT_TRUE(screen.Contains(r.min()) && screen.Contains(r.max())) << entry->gameObject().name();
    for (const Rect& other : cards) {
      // Two rectangles are apart when one ends before the other begins on either axis; touching
      // edges count as apart. Each card is compared with those already collected, so each pair is
      // tested once.
      const bool apart =
          r.xMin() >= other.xMax() || other.xMin() >= r.xMax() || r.yMin() >= other.yMax() || other.yMin() >= r.yMax();
      EXPECT_TRUE(apart) << entry->gameObject().name();
    }
    cards.push_back(r);
  }
}

}  // namespace
}  // namespace ll::test
