/*
 * Turns a description by names into an immutable controller that works with indices. Parameters
 * and states are checked and stored as they are added, while transitions wait as text until Build,
 * so they may name states and parameters added after them. Bad input does not stop the build: it
 * is logged, then left out or replaced by a usable value. Animator depends on the result, reading
 * state lengths, condition parameters and destinations without checking them again.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

namespace ll {
namespace {

constexpr float kFallbackLength = 1.0f;  // s, for a state given no usable clip length

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Must agree with Animator::ConditionHolds. Equality reads the integer slot there, which a Float
// parameter never writes, so Float is refused for Equals and NotEqual.
bool ModeReadsType(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorControllerParameterType;
  switch (mode) {
    case M::If:
    case M::IfNot: return type == T::Bool || type == T::Trigger;
    case M::Greater:
    case M::Less: return type == T::Int || type == T::Float;
    case M::Equals:
    case M::NotEqual: return type == T::Int;
  }
  return false;
}

}  // namespace

// The index is the position in `parameters_`, and -1 means unknown. Only the hash is compared, not
// the text.
int AnimatorController::FindParameter(int nameHash) const {
  auto it = parameterByHash_.find(nameHash);
  return it == parameterByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindState(int nameHash) const {
  auto it = stateByHash_.find(nameHash);
  return it == stateByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindState(std::string_view name) const { return FindState(Animator::StringToHash(name)); }

// Keeps the name as text; whether the parameter exists and suits the mode is decided in Build.
// Several calls add up, and all their conditions must hold at once.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::When(std::string parameter,
                                                                                   AnimatorConditionMode mode,
                                                                                   float threshold) {
  conditions.push_back({std::move(parameter), mode, threshold});
  return *this;
}

// Measured in loops of the source clip: 0.5 is halfway, 1 the end of the first loop. Calling it at
// all is what makes the transition wait for time.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::ExitTime(float normalisedTime) {
  exitTime = normalisedTime;
  return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Blend(float seconds) {
  duration = seconds;
  return *this;
}

// Matters only for any-state transitions. One from a named state back to itself is tried whatever
// is set here.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::CanTransitionToSelf(bool allowed) {
  canTransitionToSelf = allowed;
  return *this;
}

AnimatorController::Builder::Builder(std::string name) : controller_(new AnimatorController()) {
  controller_->name_ = std::move(name);
}

// Names count as equal when their hashes are equal, so a name colliding with an earlier one is
// refused as a duplicate too.
void AnimatorController::Builder::AddParameter(AnimatorControllerParameter parameter) {
  parameter.nameHash = Animator::StringToHash(parameter.name);
  if (controller_->FindParameter(parameter.nameHash) >= 0) {
    Log::Error("Animator controller " + Quoted(controller_->name_) + " already has a parameter named " +
               Quoted(parameter.name) + "; the second one is left out");
    return;
  }
  // The size before the push is the index the new parameter will get, so the two lines must stay
  // in this order.
  controller_->parameterByHash_[parameter.nameHash] = static_cast<int>(controller_->parameters_.size());
  controller_->parameters_.push_back(std::move(parameter));
}

AnimatorController::Builder& AnimatorController::Builder::AddBool(std::string name, bool defaultValue) {
  AddParameter({.name = std::move(name), .type = AnimatorControllerParameterType::Bool, .defaultBool = defaultValue});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::AddInt(std::string name, int defaultValue) {
  AddParameter({.name = std::move(name), .type = AnimatorControllerParameterType::Int, .defaultInt = defaultValue});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::AddFloat(std::string name, float defaultValue) {
  AddParameter({.name = std::move(name), .type = AnimatorControllerParameterType::Float, .defaultFloat = defaultValue});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::AddTrigger(std::string name) {
  AddParameter({.name = std::move(name), .type = AnimatorControllerParameterType::Trigger});
  return *this;
}

// A refused duplicate leaves the first state's settings untouched. The first state added is where
// the controller starts if no valid default is named.
AnimatorController::Builder& AnimatorController::Builder::AddState(std::string name, AnimatorStateSettings settings) {
  const int hash = Animator::StringToHash(name);
  if (controller_->FindState(hash) >= 0) {
    Log::Error("Animator controller " + Quoted(controller_->name_) + " already has a state named " + Quoted(name) +
               "; the second one is left out");
    return *this;
  }
  // The negated comparison also catches NaN, which a plain `<= 0` would let through.
  // NormalizedTimeOf divides by this length.
  if (!(settings.length > 0.0f) || !std::isfinite(settings.length)) {
    Log::Error("Animator state " + Quoted(name) + " of controller " + Quoted(controller_->name_) +
               " has a clip length that is not a positive number of seconds; it plays as 1 s");
    settings.length = kFallbackLength;
  }
  // Zero and negative speeds pass: such a state stands still or runs back towards its start.
  if (!std::isfinite(settings.speed)) {
    Log::Error("Animator state " + Quoted(name) + " of controller " + Quoted(controller_->name_) +
               " has a speed that is not a number; it plays at speed 1");
    settings.speed = 1.0f;
  }
  AnimatorState state{.name = name,
                      .nameHash = hash,
                      .motion = settings.motion.empty() ? name : settings.motion,
                      .speed = settings.speed,
                      .loop = settings.loop,
                      .length = settings.length};
  controller_->stateByHash_[hash] = static_cast<int>(controller_->states_.size());
  controller_->states_.push_back(std::move(state));
  return *this;
}

// Only noted here and looked up in Build, so it may be called before the state is added. A later
// call replaces the earlier name.
AnimatorController::Builder& AnimatorController::Builder::SetDefaultState(std::string name) {
  defaultStateName_ = std::move(name);
  return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::Builder::AddTransition(std::string from, std::string to) {
  // Each pending transition has its own allocation, so the returned reference stays valid while
  // the vector grows. It ends with Build, which clears the list.
  auto& pending = *transitions_.emplace_back(std::make_unique<TransitionBuilder>());
  pending.source = std::move(from);
  pending.destination = std::move(to);
  return pending;
}

AnimatorController::TransitionBuilder& AnimatorController::Builder::AddAnyStateTransition(std::string to) {
  auto& pending = *transitions_.emplace_back(std::make_unique<TransitionBuilder>());
  // `source` stays empty, and that is how Resolve recognises an any-state transition.
  pending.destination = std::move(to);
  return pending;
}

// One bad condition costs the whole transition. Dropping just the condition would leave a
// transition that fires more readily than was asked for.
std::optional<AnimatorCondition> AnimatorController::Builder::ResolveCondition(
    const TransitionBuilder::PendingCondition& pending, const std::string& where) const {
  const int index = controller_->FindParameter(Animator::StringToHash(pending.parameter));
  if (index < 0) {
    Log::Error("Animator controller " + Quoted(controller_->name_) + ": transition " + where +
               " tests the unknown parameter " + Quoted(pending.parameter) + "; the transition is left out");
    return std::nullopt;
  }
  if (!ModeReadsType(pending.mode, controller_->parameters_[static_cast<std::size_t>(index)].type)) {
    Log::Error("Animator controller " + Quoted(controller_->name_) + ": transition " + where +
               " compares the parameter " + Quoted(pending.parameter) +
               " in a way its kind does not allow; the transition is left out");
    return std::nullopt;
  }
  return AnimatorCondition{.parameter = index, .mode = pending.mode, .threshold = pending.threshold};
}

// Turns names into indices first, then checks conditions and timings. Unknown names and misused
// parameters reject the transition, while bad timings are only replaced. `where` names it in each
// message, for example "Run" -> "Jump".
std::optional<AnimatorStateTransition> AnimatorController::Builder::Resolve(const TransitionBuilder& pending) const {
  const std::string where =
      (pending.source ? Quoted(*pending.source) : std::string("from any state")) + " -> " + Quoted(pending.destination);
  AnimatorStateTransition transition;
  if (pending.source) {
    transition.source = controller_->FindState(*pending.source);
    if (transition.source < 0) {
      Log::Error("Animator controller " + Quoted(controller_->name_) + ": transition " + where +
                 " starts from an unknown state; it is left out");
      return std::nullopt;
    }
  }
  transition.destination = controller_->FindState(pending.destination);
  if (transition.destination < 0) {
    Log::Error("Animator controller " + Quoted(controller_->name_) + ": transition " + where +
               " leads to an unknown state; it is left out");
    return std::nullopt;
  }
  for (const auto& condition : pending.conditions) {
    auto resolved = ResolveCondition(condition, where);
    if (!resolved) return std::nullopt;
    transition.conditions.push_back(*resolved);
  }
  // Without a condition or an exit time the transition would fire in every frame.
  if (transition.conditions.empty() && !pending.exitTime) {
    Log::Error("Animator controller " + Quoted(controller_->name_) + ": transition " + where +
               " has neither a condition nor an exit time; it is left out");
    return std::nullopt;
  }
  transition.hasExitTime = pending.exitTime.has_value();
  // Without an exit time the 1 is never read, because ExitTimeReached answers before it gets to
  // the value.
  transition.exitTime = pending.exitTime.value_or(1.0f);
  // Written as a negation so that NaN, which fails every comparison, is replaced as well.
  if (transition.hasExitTime && !(transition.exitTime >= 0.0f)) {
    Log::Error("Animator controller " + Quoted(controller_->name_) + ": transition " + where +
               " has a negative exit time; it waits for the end of the clip instead");
    transition.exitTime = 1.0f;
  }
  transition.duration = pending.duration;
  if (!(transition.duration >= 0.0f) || !std::isfinite(transition.duration)) {
    Log::Error("Animator controller " + Quoted(controller_->name_) + ": transition " + where +
               " has a blend time that is not a non-negative number of seconds; it cuts at once");
    // Zero makes Fire skip the blend, so the new state shows at full weight at once.
    transition.duration = 0.0f;
  }
  transition.canTransitionToSelf = pending.canTransitionToSelf;
  return transition;
}

// Resolves the transitions in the order they were added, which is also the order Animator tries
// them in within each group. Those that fail are skipped and the rest keep their order.
std::shared_ptr<const AnimatorController> AnimatorController::Builder::Build() {
  AnimatorController& c = *controller_;
  for (const auto& pending : transitions_) {
    if (auto transition = Resolve(*pending)) c.transitions_.push_back(std::move(*transition));
  }
  if (c.states_.empty()) {
    Log::Error("Animator controller " + Quoted(c.name_) + " has no states; animators using it show nothing");
  } else if (defaultStateName_ && c.FindState(*defaultStateName_) < 0) {
    Log::Error("Animator controller " + Quoted(c.name_) + " names the unknown default state " +
               Quoted(*defaultStateName_) + "; it starts in " + Quoted(c.states_.front().name));
    c.defaultState_ = 0;
  } else {
    // Index 0 is the first state added; it is used when no default was named.
    c.defaultState_ = defaultStateName_ ? c.FindState(*defaultStateName_) : 0;
  }
  transitions_.clear();
  // Ownership passes to a pointer to const, so animators sharing the controller cannot alter it
  // through that pointer. The builder then gets a new, empty controller of the same name, which
  // keeps later Add calls away from the one handed out.
  std::shared_ptr<const AnimatorController> built(controller_.release());
  controller_ = std::make_unique<AnimatorController>();
  controller_->name_ = built->name_;
  return built;
}

}  // namespace ll
