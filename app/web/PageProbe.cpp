// What the page's tests may ask the running game, from the browser's script: where an element is,
// what a text says, which scene is open and where an object stands. Read-only: everything a test
// does to the game, it does with real touches and reloads.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/AdOverlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace {

// The answer lives until the next question: the script copies it out at once.
const char* Answer(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

// A screen point as fractions of the page from its top-left corner, the way a touch is aimed.
const char* PointOnPage(ll::Vector2 screen) {
  const float width = static_cast<float>(ll::Screen::width());
  const float height = static_cast<float>(ll::Screen::height());
  if (width <= 0.0f || height <= 0.0f) return Answer("");
  char text[64];
  std::snprintf(text, sizeof text, "%.5f %.5f", static_cast<double>(screen.x / width),
                static_cast<double>(1.0f - screen.y / height));
  return Answer(text);
}

ll::GameObject* ActiveObject(const char* name) {
  ll::GameObject* object = ll::GameObject::Find(name);
  return object && object->activeInHierarchy() ? object : nullptr;
}

}  // namespace

extern "C" {

// The middle of the named interface element, or "" when none is shown.
EMSCRIPTEN_KEEPALIVE const char* ledgeline_element_center(const char* name) {
  ll::GameObject* object = ActiveObject(name);
  auto* rect = object ? object->GetComponent<ll::RectTransform>() : nullptr;
  if (!rect) return Answer("");
  const ll::Rect box = rect->screenRect();
  return PointOnPage({box.x + box.width * 0.5f, box.y + box.height * 0.5f});
}

// The middle of a full-screen ad's close button on the ad overlay, or "" when no ad shows (it
// closes the ad only once the countdown is over).
EMSCRIPTEN_KEEPALIVE const char* ledgeline_ad_close_center() {
  return ledgeline_element_center(ll::AdOverlay::kCloseButtonName);
}

// The words of the named text, or "" when none is shown.
EMSCRIPTEN_KEEPALIVE const char* ledgeline_text(const char* name) {
  ll::GameObject* object = ActiveObject(name);
  auto* text = object ? object->GetComponent<ll::Text>() : nullptr;
  return Answer(text ? text->text : "");
}

// The open scene's name.
EMSCRIPTEN_KEEPALIVE const char* ledgeline_scene() {
  ll::Engine* engine = ll::Engine::CurrentOrNull();
  return Answer(engine ? engine->sceneManager().activeScene().name() : "");
}

// Where the named object stands in the world ("x y z"), or "".
EMSCRIPTEN_KEEPALIVE const char* ledgeline_position(const char* name) {
  ll::GameObject* object = ActiveObject(name);
  if (!object) return Answer("");
  const ll::Vector3 at = object->transform().position();
  char text[96];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f", static_cast<double>(at.x), static_cast<double>(at.y),
                static_cast<double>(at.z));
  return Answer(text);
}
}
