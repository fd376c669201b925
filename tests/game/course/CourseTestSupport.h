#pragma once
#include <memory>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Haptics.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {

// Remembers every pulse asked of it and answers `answer`.
class RecordingHaptics final : public HapticsBackend {
 public:
  bool Pulse(float seconds) override {
    pulses.push_back(seconds);
    return answer;
  }
  std::vector<float> pulses;
  bool answer = true;
};

// A race on a long floor with the racers standing on it; course volumes are called directly with
// a racer's collider, as the physics would on contact.
class CourseFixture : public RaceFixture {
 protected:
  CourseFixture() {
    haptics = std::make_shared<RecordingHaptics>();
    Haptics::SetBackend(haptics);
  }

  Collider& collider(Component& racer) { return *racer.GetComponent<CapsuleCollider>(); }

  std::shared_ptr<RecordingHaptics> haptics;
};

}  // namespace ll::test
