/*
 * Passes component calls on to the owning game object, its scene or the current engine, and keeps
 * the flags that decide whether a component is active. gameObject_ is used unchecked, so the
 * component must already be attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace ll {

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  // A component counts as inactive from the moment its destruction is requested, before it is
  // freed.
  return enabled_ && !destroyRequested_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Changed before the scene is notified, so code reached from there sees the new state. Before
  // Awake or under an inactive object only the flag changes.
  enabled_ = enabled;
  if (!awoken_ || !gameObject_->activeInHierarchy()) return;
  if (enabled) {
    gameObject_->scene().NotifyEnabled(*this);
  } else {
    gameObject_->scene().NotifyDisabled(*this);
  }
}

void Component::RequestDestroy() {
  if (destroyRequested_) return;
  destroyRequested_ = true;
  gameObject_->scene().QueueDestroy(*this);
}

void Behaviour::StartCoroutine(Routine&& routine) { Engine::Current().routines().Start(*this, std::move(routine)); }

void Behaviour::StopAllCoroutines() { Engine::Current().routines().StopAllHostedBy(*this); }

void Behaviour::StartTimer(float seconds, TimerCall call) {
  Engine::Current().routines().StartTimer(*this, seconds, call);
}

void Behaviour::Invoke(std::function<void()> call, float seconds) {
  Engine::Current().ScheduleInvoke(*this, std::move(call), seconds);
}

// Delayed destroys of this behaviour stay scheduled; only entries holding a call are dropped.
void Behaviour::CancelInvoke() { Engine::Current().CancelInvokes(*this); }

}  // namespace ll
