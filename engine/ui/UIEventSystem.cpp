#include "engine/ui/UIEventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnimationSystem.h"

namespace ll {
namespace {

constexpr std::size_t kExpectedPointers = 10;  // fingers a phone reports at most, plus the mouse

// Whether pointers can land on this element at all (before asking where it is).
bool CatchesPointers(const GameObject& object) {
  if (const Graphic* graphic = object.GetComponent<Graphic>(); graphic && graphic->enabled()) {
    return graphic->raycastTarget;
  }
  return object.GetComponent<Button>() != nullptr || object.GetComponent<FloatingJoystick>() != nullptr;
}

// The nearest button or stick at or above the element, up to its canvas.
UIHit HandlerOf(RectTransform& element) {
  UIHit hit;
  hit.element = &element;
  for (const Transform* t = &element.transform(); t; t = t->parent()) {
    const GameObject& object = t->gameObject();
    if (Button* button = object.GetComponent<Button>(); button && button->enabled()) {
      hit.button = button;
      return hit;
    }
    if (FloatingJoystick* stick = object.GetComponent<FloatingJoystick>(); stick && stick->enabled()) {
      hit.joystick = stick;
      return hit;
    }
    if (object.GetComponent<Canvas>()) break;
  }
  return hit;
}

}  // namespace

UIEventSystem::UIEventSystem() {
  pointers_.reserve(kExpectedPointers);
  // Created up front so that enabling an interface element from a button's listener (inside
  // this system's own pass) never has to add a system while the engine walks its list.
  Engine& engine = Engine::Current();
  engine.GetOrAddSystem<InputSystem>();
  engine.GetOrAddSystem<UIAnimationSystem>();
  // Whatever the ad network shows goes on screen with the rest of the interface; the overlay
  // listens to the network, which knows nothing of the screen.
  engine.GetOrAddSystem<AdOverlay>();
}

void UIEventSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(canvas)) == canvases_.end())
    canvases_.emplace_back(canvas);
}

void UIEventSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, Ref<Canvas>(canvas)); }

void UIEventSystem::SortCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c.alive(); });
  // Insertion sort: stable, allocation-free, and the list is a handful long and nearly sorted.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortOrder > canvases_[j]->sortOrder; --j) {
      std::swap(canvases_[j - 1], canvases_[j]);
    }
  }
}

template <class Visit>
void UIEventSystem::Walk(Visit&& visit) {
  SortCanvases();
  for (const Ref<Canvas>& canvas : canvases_) {
    GameObject& root = canvas->gameObject();
    const Transform* above = root.transform().parent();
    WalkObject(root, above ? GroupState::Of(above->gameObject()) : GroupState{}, canvas->sortOrder, visit);
  }
}

template <class Visit>
void UIEventSystem::WalkObject(GameObject& object, GroupState groups, int sortOrder, Visit& visit) {
  if (!object.activeSelf() || object.isDestroyRequested()) return;
  groups.Include(object);
  if (RectTransform* rect = object.GetComponent<RectTransform>()) visit(*rect, groups, sortOrder);
  for (Transform* child : object.transform().children()) {
    GameObject& childObject = child->gameObject();
    // A nested canvas is walked in its own place in the canvas order.
    if (childObject.GetComponent<Canvas>()) continue;
    WalkObject(childObject, groups, sortOrder, visit);
  }
}

UIHit UIEventSystem::Raycast(Vector2 screenPoint) {
  // Every canvas covers the play area; beside it, in a window wider than a phone, a pointer
  // meets nothing, not even what waits just beyond the area's edges to slide in, except a stick:
  // a finger in the bars steers as it would at the area's edge beside it, so a wide screen's
  // player may steer from anywhere.
  const Rect area = PlayArea::Current().rect;
  if (!area.Contains(screenPoint)) {
    // Half a pixel inside: the edge itself may round to either side of an element's.
    const auto inside = [](float value, float low, float high) {
      const float margin = std::clamp((high - low) * 0.5f, 0.0f, 0.5f);
      return std::clamp(value, low + margin, std::max(low + margin, high - margin));
    };
    const Vector2 edge{inside(screenPoint.x, area.xMin(), area.xMax()),
                       inside(screenPoint.y, area.yMin(), area.yMax())};
    const UIHit atEdge = RaycastInArea(edge);
    return atEdge.joystick && !atEdge.button ? atEdge : UIHit{};
  }
  return RaycastInArea(screenPoint);
}

UIHit UIEventSystem::RaycastInArea(Vector2 screenPoint) {
  UIHit topmost;
  UIHit topmostOutsideSticks;  // the topmost hit that no stick handles
  Walk([&](RectTransform& rect, const GroupState& groups, int) {
    if (!groups.blocksRaycasts || !(groups.alpha > 0.0f)) return;
    if (!CatchesPointers(rect.gameObject()) || !rect.ContainsScreenPoint(screenPoint)) return;
    topmost = HandlerOf(rect);
    if (!topmost.joystick) topmostOutsideSticks = topmost;
  });
  // A stick takes only what no button took, even from a button drawn beneath its zone (but not
  // from one that something else already covers).
  if (topmost.joystick && topmostOutsideSticks.button) return topmostOutsideSticks;
  return topmost;
}

void UIEventSystem::CollectDrawList(std::vector<UIDrawItem>& out) {
  out.clear();
  Walk([&out](RectTransform& rect, const GroupState& groups, int sortOrder) {
    if (groups.alpha > 0.0f) out.push_back({&rect, groups.alpha, sortOrder});
  });
}

UIEventSystem::Pointer* UIEventSystem::Find(int pointerId) {
  for (Pointer& pointer : pointers_) {
    if (pointer.id == pointerId) return &pointer;
  }
  return nullptr;
}

void UIEventSystem::Forget(int pointerId) {
  std::erase_if(pointers_, [pointerId](const Pointer& p) { return p.id == pointerId; });
}

bool UIEventSystem::IsPointerOverUI(int pointerId) const {
  for (const Pointer& pointer : pointers_) {
    if (pointer.id == pointerId) return pointer.overInterface;
  }
  return false;
}

void UIEventSystem::PointerDown(int pointerId, Vector2 position) {
  if (Find(pointerId)) PointerCancel(pointerId);  // a down we never saw lift
  const UIHit hit = Raycast(position);
  Pointer pointer;
  pointer.id = pointerId;
  pointer.overInterface = hit.element != nullptr;
  pointer.seen = true;
  if (hit.button) {
    pointer.button = hit.button;
    hit.button->pointerDown_ = hit.button->IsInteractable();
  } else if (hit.joystick && !hit.joystick->isHeld()) {
    pointer.joystick = hit.joystick;
    hit.joystick->BeginDrag(position);
  }
  pointers_.push_back(pointer);
}

void UIEventSystem::PointerMove(int pointerId, Vector2 position) {
  Pointer* pointer = Find(pointerId);
  if (!pointer) return;
  pointer->seen = true;
  if (FloatingJoystick* stick = pointer->joystick.get()) stick->Drag(position);
  if (Button* button = pointer->button.get())
    button->pointerDown_ = button->IsInteractable() && Raycast(position).button == button;
}

void UIEventSystem::PointerUp(int pointerId, Vector2 position) {
  Pointer* pointer = Find(pointerId);
  if (!pointer) return;
  const Ref<Button> button = pointer->button;
  const Ref<FloatingJoystick> stick = pointer->joystick;
  Forget(pointerId);
  if (stick) stick->Release();
  if (!button) return;
  button->pointerDown_ = false;
  // A finger that slid off and lifted elsewhere cancels the press.
  if (Raycast(position).button == button.get()) button->Press();
}

void UIEventSystem::PointerCancel(int pointerId) {
  Pointer* pointer = Find(pointerId);
  if (!pointer) return;
  if (FloatingJoystick* stick = pointer->joystick.get()) stick->Release();
  if (Button* button = pointer->button.get()) button->pointerDown_ = false;
  Forget(pointerId);
}

void UIEventSystem::BeginFrame() {
  for (Pointer& pointer : pointers_) pointer.seen = pointer.id == kMousePointerId;
  RouteTouches();
  RouteMouse();
  // A finger that input stopped reporting without lifting (the app lost focus) lets go.
  for (std::size_t i = pointers_.size(); i-- > 0;) {
    if (i < pointers_.size() && !pointers_[i].seen) PointerCancel(pointers_[i].id);
  }
}

void UIEventSystem::RouteTouches() {
  InputSystem* input = Engine::Current().FindSystem<InputSystem>();
  if (!input) return;
  for (int i = 0; i < input->touchCount(); ++i) {
    const Touch touch = input->GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::Began: PointerDown(touch.fingerId, touch.position); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: PointerMove(touch.fingerId, touch.position); break;
      case TouchPhase::Ended:
        // A tap that came and went between two frames still presses.
        if (!Find(touch.fingerId)) PointerDown(touch.fingerId, touch.position);
        PointerUp(touch.fingerId, touch.position);
        break;
      case TouchPhase::Canceled: PointerCancel(touch.fingerId); break;
    }
  }
}

void UIEventSystem::RouteMouse() {
  InputSystem* input = Engine::Current().FindSystem<InputSystem>();
  if (!input) return;
  const Vector2 position = input->mousePosition();
  if (input->GetMouseButtonDown(0)) PointerDown(kMousePointerId, position);
  if (input->GetMouseButton(0)) PointerMove(kMousePointerId, position);
  if (input->GetMouseButtonUp(0)) PointerUp(kMousePointerId, position);
}

bool UIEventSystem::PressButton(const std::string& objectName) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return false;
  SceneManager& scenes = engine->sceneManager();
  for (const Scene* scene : {&scenes.activeScene(), &scenes.persistentScene()}) {
    for (Button* button : scene->FindObjectsOfType<Button>()) {
      if (button->gameObject().name() == objectName && button->Press()) return true;
    }
  }
  return false;
}

}  // namespace ll
