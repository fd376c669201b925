#pragma once
#include <string>

#include "engine/core/Component.h"

namespace ll {
class Text;
}

namespace ll::game {

class PlayerScript;

// A diagnostic label naming the objects of the runner's model, animator and rigid body, to see
// at a glance which character the race manager dressed the runner in.
class DebugScript : public Behaviour {
 public:
  Ref<PlayerScript> player;  // the scene's runner, looked up at scene start
  Ref<Text> debugText;       // the object's own label

  // "<model> <animator's object> <body's object>"; a missing piece reads as an empty name.
  static std::string Describe(const PlayerScript& runner);

  void Start() override;
  void Update() override;
};

}  // namespace ll::game
