#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace ll {

// What the renderer mixes this frame: the previous state fading out under the current one.
struct AnimatorBlend {
  int fromState = -1;               // state index; -1 when no blend is in progress
  float fromNormalizedTime = 0.0f;  // loops of the fading state's clip
  int toState = -1;                 // the current state
  float weight = 1.0f;              // 0..1, share of `toState`
  bool active() const { return fromState >= 0; }
};

// Runs a controller's state machine for one model with its own parameter values. Game code only
// sets parameters; the engine's AnimatorSystem advances the machine once per frame, in headless
// runs too, so a test can ask which state a racer is in.
//
// The current state changes the moment a transition fires; the blend then fades the old state
// out over the transition's duration. While a blend runs only any-state transitions are tested,
// so a state is not left before anyone has seen it.
class Animator final : public Component {
 public:
  // A stable 32-bit id of a parameter or state name (FNV-1a): the same value in every run, so
  // scripts can compute their ids once and keep them.
  static int StringToHash(std::string_view name);

  // Playback-rate factor for this animator; 0 freezes clip time and blends (paused racers).
  // Transitions that wait only for parameters still fire at 0, so the machine is in step when
  // play resumes; meanwhile the blend stays frozen and a SkeletonPoser shows the current state's
  // hold pose.
  float speed = 1.0f;
  // Off: switching the object off returns it to the default state and parameter defaults.
  bool keepAnimatorStateOnDisable = false;

  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
  // Starts the new controller from its default state with its parameter defaults.
  void setRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

  // Parameters by name or by StringToHash id. A name the controller lacks, or a call for the
  // wrong kind, is logged once per controller and name and otherwise ignored; getters then
  // answer false / 0.
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  // A trigger stays set until a transition that tests it fires, or until it is reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  // Bools and triggers both answer GetBool.
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;

  // Null without a controller or states.
  const AnimatorState* currentState() const;
  // Empty / 0 without a current state.
  const std::string& currentStateName() const;
  int currentStateHash() const;
  bool IsInState(std::string_view name) const;
  // Loops of the current state's clip (1.5 = halfway through the second loop).
  float normalizedTime() const;
  AnimatorBlend blend() const;
  bool isInTransition() const { return blendFrom_ >= 0; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;
  struct Value {
    bool b = false;  // bools and triggers
    int i = 0;
    float f = 0.0f;
  };

  // Moves clip time by `deltaTime` × speed, then fires at most one transition.
  void Advance(float deltaTime);
  void ResetToDefaults();
  float EffectiveSpeed();
  const AnimatorStateTransition* FindReadyTransition() const;
  // The transitions that can leave the current state, in the order they are tried.
  void ListCandidates() const;
  bool Ready(const AnimatorStateTransition& transition) const;
  bool ConditionHolds(const AnimatorCondition& condition) const;
  bool ExitTimeReached(const AnimatorStateTransition& transition) const;
  void Fire(const AnimatorStateTransition& transition);
  float NormalizedTimeOf(int state, float seconds) const;

  void Store(int index, bool Value::*field, bool value);
  void Store(int index, int value);
  void Store(int index, float value);
  // The parameter index for a call, or -1 after logging why it is ignored.
  int Resolve(int id, std::string_view nameForLog, bool (*accepts)(AnimatorControllerParameterType)) const;
  int Resolve(std::string_view name, bool (*accepts)(AnimatorControllerParameterType)) const;
  void ReportOnce(const std::string& key, const std::string& message) const;
  // The controller's parameter index for an id, remembered for the ids this animator uses most.
  int CachedParameterIndex(int id) const;
  static constexpr std::size_t kResolvedCacheSize = 16;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  mutable std::vector<std::pair<int, int>> resolved_;  // (id, parameter index) of this controller
  // Transitions of this controller worth testing in state `candidatesFor_`; the controller is
  // immutable, so they stay valid until it is replaced.
  mutable std::vector<const AnimatorStateTransition*> anyStateCandidates_, stateCandidates_;
  mutable int candidatesFor_ = -1;
  mutable bool candidatesStale_ = true;
  mutable bool candidatesWaitForTime_ = false;  // one of them has an exit time
  // The transitions must be tested again: a parameter, the state or the blend changed since
  // the last test found none ready.
  bool recheck_ = true;
  int current_ = -1;
  float stateSeconds_ = 0.0f;            // s of clip time in the current state
  float lastCheckedNormalized_ = -1.0f;  // normalised time at the previous exit-time check
  int blendFrom_ = -1;
  float blendFromSeconds_ = 0.0f;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
  mutable bool reportedNoController_ = false;
  bool reportedBadSpeed_ = false;
};

}  // namespace ll
