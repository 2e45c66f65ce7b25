#pragma once
// The description of an animation controller, as designers write it: parameters with defaults,
// and per layer the states (name, length, loop, named events at times) and the transitions
// between them. Plain data shared by every Animator that plays it; there are no clips here, only
// timing: the renderer poses simple models from the state name and time. Every member has a
// default, so designated initializers may leave any of them out.
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name{};
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// A named moment of a state, in seconds from the state's start (within one loop).
struct AnimationEvent {
  float time = 0.0f;
  std::string name{};
};

struct AnimatorStateData {
  std::string name{};
  float length = 1.0f;  // seconds of one play at speed 1
  bool loop = false;
  float speed = 1.0f;   // multiplies the animator's speed while in this state
  std::vector<AnimationEvent> events{};
};

// If and IfNot test bools and triggers (a trigger is consumed by the transition it fires);
// Greater, Less, Equals and NotEqual compare floats and ints with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter{};
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from{};  // empty: from any state
  std::string to{};
  std::vector<AnimatorCondition> conditions{};  // all must hold
  float duration = 0.0f;                      // cross-fade seconds
  // When set, the transition also waits until the source state's normalized time reaches it.
  std::optional<float> exitTime{};
  // Transitions from any state skip the state already playing unless this is set.
  bool canTransitionToSelf = false;
};

struct AnimatorLayer {
  std::string name{};
  std::vector<AnimatorStateData> states{};
  std::string defaultState{};  // empty: the first state
  std::vector<AnimatorTransition> transitions{};  // checked in order; the first that holds fires
};

struct AnimatorController {
  std::string name{};
  std::vector<AnimatorParameter> parameters{};
  std::vector<AnimatorLayer> layers{};
};

}  // namespace engine
