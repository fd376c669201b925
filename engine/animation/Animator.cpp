/*
 * Plays one controller's state machine for one model, keeping only parameter values, the current
 * state, clip time and the running blend, while the controller itself stays shared and read-only.
 * Setters and getters turn a name into a hash, the hash into a parameter index, and use that index
 * in `values_`. A setter that really changes a value raises `recheck_`, and the next Advance then
 * looks for a transition. Advance moves the clocks first, tests transitions second and fires at
 * most one of them. Replacing the controller drops every index and pointer taken from the old one.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ll {
namespace {

using Type = AnimatorControllerParameterType;

// These predicates are handed to Resolve to say which parameter kinds a call may touch. SetBool
// refuses a trigger although GetBool reads one, so a trigger can only be raised through
// SetTrigger.
bool AcceptsBoolSet(Type t) { return t == Type::Bool; }
bool AcceptsBoolGet(Type t) { return t == Type::Bool || t == Type::Trigger; }
bool AcceptsInt(Type t) { return t == Type::Int; }
bool AcceptsFloat(Type t) { return t == Type::Float; }
bool AcceptsTrigger(Type t) { return t == Type::Trigger; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// FNV-1a: each byte is mixed in by xor, then multiplied, with unsigned wrap-around. Going through
// `unsigned char` gives bytes above 127 the same value where `char` is signed and where it is not.
// The result may be negative as an int, so the sign of an id says nothing about its validity.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

// The cached ids must go, because their indices point into the old controller's parameter list. A
// missing-controller message may also be logged again if the controller is later taken away.
void Animator::setRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  resolved_.clear();
  reportedNoController_ = false;
  ResetToDefaults();
}

// Rebuilds `values_` in the controller's parameter order, so one index serves both lists. The
// candidates are marked stale because the new state index may equal the old one while the pointers
// belong to another controller.
void Animator::ResetToDefaults() {
  values_.clear();
  candidatesStale_ = true;
  recheck_ = true;
  current_ = -1;
  if (controller_) {
    for (const auto& p : controller_->parameters()) values_.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
    current_ = controller_->defaultState();
  }
  stateSeconds_ = 0.0f;
  lastCheckedNormalized_ = -1.0f;
  blendFrom_ = -1;
  blendFromSeconds_ = 0.0f;
  blendElapsed_ = 0.0f;
  blendDuration_ = 0.0f;
}

void Animator::OnEnable() { Engine::Current().GetOrAddSystem<AnimatorSystem>().Add(*this); }

// Looks the engine up without insisting on one, so disabling also works when no engine is current
// or it has no animator system.
void Animator::OnDisable() {
  if (!keepAnimatorStateOnDisable) ResetToDefaults();
  if (Engine* engine = Engine::CurrentOrNull()) {
    if (auto* system = engine->FindSystem<AnimatorSystem>()) system->Remove(*this);
  }
}

// ---- parameters ----

void Animator::ReportOnce(const std::string& key, const std::string& message) const {
  if (controller_->NoteReported(key)) Log::Error(message);
}

// Checks in order: a controller exists, it knows the id, the kind fits. The missing controller is
// noted on the animator, as there is no controller to note it on. Report keys use the id, so a
// call by name and one by id for the same parameter log a single line between them.
int Animator::Resolve(int id, std::string_view nameForLog, bool (*accepts)(Type)) const {
  // Built only for a log line: racers set several parameters every physics step.
  auto label = [&] { return nameForLog.empty() ? "with id " + std::to_string(id) : Quoted(nameForLog); };
  if (!controller_) {
    if (!reportedNoController_) {
      reportedNoController_ = true;
      Log::Error("Animator on " + Quoted(gameObject().name()) + " has no controller; parameter " + label() +
                 " is ignored");
    }
    return -1;
  }
  const int index = CachedParameterIndex(id);
  if (index < 0) {
    ReportOnce("missing " + std::to_string(id), "Animator controller " + Quoted(controller_->name()) +
                                                    " has no parameter " + label() + " (used on " +
                                                    Quoted(gameObject().name()) + "); the call is ignored");
    return -1;
  }
  if (!accepts(controller_->parameters()[static_cast<std::size_t>(index)].type)) {
    ReportOnce("kind " + std::to_string(id), "Animator controller " + Quoted(controller_->name()) + ": parameter " +
                                                 label() + " is of another kind than the call on " +
                                                 Quoted(gameObject().name()) + " expects; it is ignored");
    return -1;
  }
  return index;
}

// A linear search over at most 16 pairs. Ids beyond that, and ids the controller lacks, are not
// remembered and go to the controller's map on every call.
int Animator::CachedParameterIndex(int id) const {
  for (const auto& [cachedId, index] : resolved_) {
    if (cachedId == id) return index;
  }
  const int index = controller_->FindParameter(id);
  if (index >= 0 && resolved_.size() < kResolvedCacheSize) resolved_.emplace_back(id, index);
  return index;
}

int Animator::Resolve(std::string_view name, bool (*accepts)(Type)) const {
  return Resolve(StringToHash(name), name, accepts);
}

// A value set to what it already is changes nothing, so the state machine need not look again.
void Animator::Store(int index, bool Value::*field, bool value) {
  bool& slot = values_[static_cast<std::size_t>(index)].*field;
  if (slot == value) return;
  slot = value;
  recheck_ = true;
}
void Animator::Store(int index, int value) {
  int& slot = values_[static_cast<std::size_t>(index)].i;
  if (slot == value) return;
  slot = value;
  recheck_ = true;
}
namespace {
// A float's bits (std::bit_cast, which the browser build's library lacks).
std::uint32_t BitsOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
}  // namespace

void Animator::Store(int index, float value) {
  float& slot = values_[static_cast<std::size_t>(index)].f;
  // Bit for bit, so that -0 replaces 0 and a NaN is always taken in.
  if (BitsOf(slot) == BitsOf(value)) return;
  slot = value;
  recheck_ = true;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Resolve(name, AcceptsBoolSet); i >= 0) Store(i, &Value::b, value);
}
void Animator::SetBool(int id, bool value) {
  if (int i = Resolve(id, {}, AcceptsBoolSet); i >= 0) Store(i, &Value::b, value);
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Resolve(name, AcceptsInt); i >= 0) Store(i, value);
}
void Animator::SetInteger(int id, int value) {
  if (int i = Resolve(id, {}, AcceptsInt); i >= 0) Store(i, value);
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Resolve(name, AcceptsFloat); i >= 0) Store(i, value);
}
void Animator::SetFloat(int id, float value) {
  if (int i = Resolve(id, {}, AcceptsFloat); i >= 0) Store(i, value);
}
// Raising a trigger that is already up changes nothing: two calls before a transition consumes it
// count as one.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Resolve(name, AcceptsTrigger); i >= 0) Store(i, &Value::b, true);
}
void Animator::SetTrigger(int id) {
  if (int i = Resolve(id, {}, AcceptsTrigger); i >= 0) Store(i, &Value::b, true);
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Resolve(name, AcceptsTrigger); i >= 0) Store(i, &Value::b, false);
}
void Animator::ResetTrigger(int id) {
  if (int i = Resolve(id, {}, AcceptsTrigger); i >= 0) Store(i, &Value::b, false);
}
bool Animator::GetBool(std::string_view name) const {
  const int i = Resolve(name, AcceptsBoolGet);
  return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
bool Animator::GetBool(int id) const {
  const int i = Resolve(id, {}, AcceptsBoolGet);
  return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = Resolve(name, AcceptsInt);
  return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
int Animator::GetInteger(int id) const {
  const int i = Resolve(id, {}, AcceptsInt);
  return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Resolve(name, AcceptsFloat);
  return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
float Animator::GetFloat(int id) const {
  const int i = Resolve(id, {}, AcceptsFloat);
  return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}

// ---- state queries ----

const AnimatorState* Animator::currentState() const {
  if (!controller_ || current_ < 0) return nullptr;
  return &controller_->states()[static_cast<std::size_t>(current_)];
}

const std::string& Animator::currentStateName() const {
  static const std::string kNone;
  const AnimatorState* state = currentState();
  return state ? state->name : kNone;
}

int Animator::currentStateHash() const {
  const AnimatorState* state = currentState();
  return state ? state->nameHash : 0;
}

bool Animator::IsInState(std::string_view name) const {
  const AnimatorState* state = currentState();
  return state && state->nameHash == StringToHash(name);
}

// Not wrapped: 3 s into a 2 s clip gives 1.5. The division relies on the builder, which replaces a
// length that is not positive and finite.
float Animator::NormalizedTimeOf(int state, float seconds) const {
  return seconds / controller_->states()[static_cast<std::size_t>(state)].length;
}

float Animator::normalizedTime() const { return currentState() ? NormalizedTimeOf(current_, stateSeconds_) : 0.0f; }

// The weight grows linearly: 0.05 s into a 0.2 s blend the current state has a share of 0.25.
// Without a blend the defaults stand, giving the current state full weight.
AnimatorBlend Animator::blend() const {
  AnimatorBlend result;
  result.toState = current_;
  if (blendFrom_ >= 0) {
    result.fromState = blendFrom_;
    result.fromNormalizedTime = NormalizedTimeOf(blendFrom_, blendFromSeconds_);
    result.weight = blendDuration_ > 0.0f ? std::fmin(blendElapsed_ / blendDuration_, 1.0f) : 1.0f;
  }
  return result;
}

// ---- the state machine ----

float Animator::EffectiveSpeed() {
  if (std::isfinite(speed) && speed >= 0.0f) return speed;
  if (!reportedBadSpeed_) {
    reportedBadSpeed_ = true;
    Log::Error("Animator on " + Quoted(gameObject().name()) + " has a playback speed that is negative or not a " +
               "number; it is held still");
  }
  return 0.0f;
}

void Animator::Advance(float deltaTime) {
  if (!currentState()) return;
  const float step = deltaTime * EffectiveSpeed();
  const auto& states = controller_->states();
  // A state's own speed may be negative, as the builder only demands a finite one; its clock then
  // runs back and stops at 0.
  stateSeconds_ = std::fmax(0.0f, stateSeconds_ + step * states[static_cast<std::size_t>(current_)].speed);
  if (blendFrom_ >= 0) {
    blendFromSeconds_ = std::fmax(0.0f, blendFromSeconds_ + step * states[static_cast<std::size_t>(blendFrom_)].speed);
    // Counts in animator time without the states' speeds, so a blend lasts equally long whichever
    // clips it mixes.
    blendElapsed_ += step;
    if (blendElapsed_ >= blendDuration_) {
      blendFrom_ = -1;
      recheck_ = true;  // the state's own transitions are tested again
    }
  }
  // Transitions that test parameters alone answer as they did until a parameter changes.
  const AnimatorStateTransition* transition = recheck_ || candidatesWaitForTime_ ? FindReadyTransition() : nullptr;
  if (transition) {
    Fire(*transition);
  } else {
    // The mark also moves on while a blend runs. A looping state's exit point below 1 that is
    // passed during its fade-in is therefore next offered one loop later.
    lastCheckedNormalized_ = normalizedTime();
    recheck_ = false;
  }
}

// Returns the first ready candidate, so the order of the transitions in the controller is their
// priority. The list is refreshed here, and with it `candidatesWaitForTime_`; Fire raises
// `recheck_`, which makes sure this runs for the new state before that flag is relied on.
const AnimatorStateTransition* Animator::FindReadyTransition() const {
  if (candidatesStale_ || candidatesFor_ != current_) ListCandidates();
  // Any-state transitions come first: they are the interruptions (a jump from wherever).
  for (const AnimatorStateTransition* t : anyStateCandidates_) {
    if (Ready(*t)) return t;
  }
  if (blendFrom_ >= 0) return nullptr;
  for (const AnimatorStateTransition* t : stateCandidates_) {
    if (Ready(*t)) return t;
  }
  return nullptr;
}

// Stores pointers into the controller's transitions, which hold as long as `controller_` is not
// replaced. An any-state transition into the current state is left out unless it allows that, so
// it neither restarts the state nor consumes its trigger there.
void Animator::ListCandidates() const {
  anyStateCandidates_.clear();
  stateCandidates_.clear();
  candidatesFor_ = current_;
  candidatesStale_ = false;
  candidatesWaitForTime_ = false;
  for (const auto& t : controller_->transitions()) {
    if (t.source == AnimatorStateTransition::kAnyState) {
      if (t.destination != current_ || t.canTransitionToSelf) anyStateCandidates_.push_back(&t);
    } else if (t.source == current_) {
      stateCandidates_.push_back(&t);
    } else {
      continue;
    }
    // May be true without need, but is never false while a listed transition has an exit time;
    // otherwise Advance would skip the test that should catch it.
    candidatesWaitForTime_ = candidatesWaitForTime_ || t.hasExitTime;
  }
}

// All conditions must hold together. An empty list passes, which is how a transition with only an
// exit time fires.
bool Animator::Ready(const AnimatorStateTransition& transition) const {
  if (!ExitTimeReached(transition)) return false;
  for (const auto& condition : transition.conditions) {
    if (!ConditionHolds(condition)) return false;
  }
  return true;
}

bool Animator::ConditionHolds(const AnimatorCondition& condition) const {
  const Value& v = values_[static_cast<std::size_t>(condition.parameter)];
  const bool isInt = controller_->parameters()[static_cast<std::size_t>(condition.parameter)].type == Type::Int;
  const float number = isInt ? static_cast<float>(v.i) : v.f;
  switch (condition.mode) {
    case AnimatorConditionMode::If: return v.b;
    case AnimatorConditionMode::IfNot: return !v.b;
    case AnimatorConditionMode::Greater: return number > condition.threshold;
    case AnimatorConditionMode::Less: return number < condition.threshold;
    // The threshold is cut to a whole number, so 2.9 compares as 2. Reading `v.i` is enough
    // because the builder allows these two modes for Int parameters only.
    case AnimatorConditionMode::Equals: return v.i == static_cast<int>(condition.threshold);
    case AnimatorConditionMode::NotEqual: return v.i != static_cast<int>(condition.threshold);
  }
  return false;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& transition) const {
  if (!transition.hasExitTime) return true;
  const float now = normalizedTime();
  const float exit = transition.exitTime;
  if (now < exit) return false;
  // A looping clip offers an exit below 1 once per loop, as it passes that point.
  if (currentState()->loop && exit < 1.0f) {
    // With exit 0.75, going from 1.7 to 1.8 gives floor(1.05) = 1 against floor(0.95) = 0, so the
    // point was passed. From 1.8 to 1.9 both sides are 1 and the exit waits for the next loop.
    // Other exits stay reached, so a condition that comes true later can still use them.
    return std::floor(now - exit) > std::floor(lastCheckedNormalized_ - exit);
  }
  return true;
}

// Lowers just the triggers this transition tests; others stay up for later transitions.
void Animator::Fire(const AnimatorStateTransition& transition) {
  for (const auto& condition : transition.conditions) {
    if (controller_->parameters()[static_cast<std::size_t>(condition.parameter)].type == Type::Trigger) {
      values_[static_cast<std::size_t>(condition.parameter)].b = false;
    }
  }
  if (transition.duration > 0.0f) {
    // Must happen before `current_` is overwritten. Firing during a blend drops the state that was
    // fading out and fades from the one being entered, so at most two states are mixed.
    blendFrom_ = current_;
    blendFromSeconds_ = stateSeconds_;
    blendElapsed_ = 0.0f;
    blendDuration_ = transition.duration;
  } else {
    blendFrom_ = -1;
  }
  current_ = transition.destination;
  recheck_ = true;
  stateSeconds_ = 0.0f;
  // Nothing of the new state has been checked yet, so an exit time of 0 counts at the next check.
  lastCheckedNormalized_ = -1.0f;
}

}  // namespace ll
