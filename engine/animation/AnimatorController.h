#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ll {

enum class AnimatorControllerParameterType { Bool, Int, Float, Trigger };

// One value the game sets on an animator. Only the default that matches `type` is used.
struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;  // Animator::StringToHash(name)
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
  bool defaultBool = false;
  int defaultInt = 0;
  float defaultFloat = 0.0f;
};

// How a condition compares its parameter. If/IfNot read bools and triggers; Greater/Less read
// ints and floats; Equals/NotEqual read ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = -1;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

// A clip playing in a state; what it looks like is the renderer's business.
struct AnimatorState {
  std::string name;
  int nameHash = 0;
  std::string motion;  // clip name the renderer looks up
  float speed = 1.0f;  // playback-rate factor of this state
  bool loop = true;
  float length = 1.0f;  // s, clip length at speed 1
};

struct AnimatorStateTransition {
  static constexpr int kAnyState = -1;
  int source = kAnyState;                     // state index, or kAnyState
  int destination = 0;                        // state index
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;             // normalised time of the source state (1 = end of its first loop)
  float duration = 0.0f;             // s, blend from the old state into the new one
  bool canTransitionToSelf = false;  // any-state transitions only
};

// Settings of a state, with the defaults a designer usually wants.
struct AnimatorStateSettings {
  std::string motion;  // empty: the state's own name
  float speed = 1.0f;  // playback-rate factor
  bool loop = true;
  float length = 1.0f;  // s
};

// A state machine asset: parameters, states and transitions. Immutable once built, so one
// controller is shared by every racer that wears the same kind of model.
class AnimatorController {
 public:
  class Builder;
  class TransitionBuilder;

  const std::string& name() const { return name_; }
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorStateTransition>& transitions() const { return transitions_; }
  // Index of the state the machine enters first; -1 only for a controller without states.
  int defaultState() const { return defaultState_; }

  // -1 when there is no such parameter or state.
  int FindParameter(int nameHash) const;
  int FindState(int nameHash) const;
  int FindState(std::string_view name) const;

  // Unknown names are reported once per controller and name, not on every call of a script
  // that sets them each physics step. Returns true the first time for `key`.
  bool NoteReported(const std::string& key) const {
    std::lock_guard lock(reported_.mutex);
    return reported_.names.insert(key).second;
  }

 private:
  std::string name_;
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorStateTransition> transitions_;
  std::unordered_map<int, int> parameterByHash_;
  std::unordered_map<int, int> stateByHash_;
  int defaultState_ = -1;
  // Diagnostics memo, not part of the asset (a copy starts with nothing reported). Locked: one
  // asset serves the engines of every thread.
  struct Reported {
    Reported() = default;
    Reported(const Reported&) {}
    Reported& operator=(const Reported&) { return *this; }
    std::mutex mutex;
    std::set<std::string> names;
  };
  mutable Reported reported_;
};

// Collects a transition's conditions and timing; the transition joins the controller on Build.
class AnimatorController::TransitionBuilder {
 public:
  TransitionBuilder& When(std::string parameter, AnimatorConditionMode mode, float threshold = 0.0f);
  TransitionBuilder& ExitTime(float normalisedTime);
  TransitionBuilder& Blend(float seconds);
  TransitionBuilder& CanTransitionToSelf(bool allowed = true);

 private:
  friend class AnimatorController::Builder;
  struct PendingCondition {
    std::string parameter;
    AnimatorConditionMode mode;
    float threshold;
  };
  std::optional<std::string> source;  // empty: any state
  std::string destination;
  std::vector<PendingCondition> conditions;
  std::optional<float> exitTime;
  float duration = 0.0f;
  bool canTransitionToSelf = false;
};

// Builds a controller in code:
//   AnimatorController::Builder b("Racer");
//   b.AddBool("CanRun").AddTrigger("Jump");
//   b.AddState("Idle").AddState("Run", {.length = 0.8f});
//   b.AddTransition("Idle", "Run").When("CanRun", AnimatorConditionMode::If).Blend(0.2f);
//   auto controller = b.Build();
// Mistakes (a state or parameter that does not exist, a condition that cannot read its
// parameter, a transition that could never wait for anything) are logged once at Build and the
// offending piece is left out, so a content slip never takes the game down.
class AnimatorController::Builder {
 public:
  explicit Builder(std::string name);

  Builder& AddBool(std::string name, bool defaultValue = false);
  Builder& AddInt(std::string name, int defaultValue = 0);
  Builder& AddFloat(std::string name, float defaultValue = 0.0f);
  Builder& AddTrigger(std::string name);
  // The first state added is the default unless SetDefaultState names another.
  Builder& AddState(std::string name, AnimatorStateSettings settings = {});
  Builder& SetDefaultState(std::string name);
  TransitionBuilder& AddTransition(std::string from, std::string to);
  TransitionBuilder& AddAnyStateTransition(std::string to);

  // Hands the controller over; the builder is empty afterwards.
  std::shared_ptr<const AnimatorController> Build();

 private:
  void AddParameter(AnimatorControllerParameter parameter);
  std::optional<AnimatorStateTransition> Resolve(const TransitionBuilder& pending) const;
  std::optional<AnimatorCondition> ResolveCondition(const TransitionBuilder::PendingCondition& pending,
                                                    const std::string& where) const;

  std::unique_ptr<AnimatorController> controller_;
  std::optional<std::string> defaultStateName_;
  std::vector<std::unique_ptr<TransitionBuilder>> transitions_;  // stable addresses for chaining
};

}  // namespace ll
