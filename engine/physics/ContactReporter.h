#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

class btCollisionDispatcher;

namespace ll {

class Collider;

// Turns the contacts Bullet kept after a step into the game's callbacks: trigger leave and enter
// and collision enter, sorted by the colliders' creation order, one report per collider pair per
// step however many points Bullet holds for it. Remembers the pairs in contact between steps.
class ContactReporter {
 public:
  // Reads the step's contacts and works out what entered and left since the step before.
  void Collect(const btCollisionDispatcher& dispatcher);
  // Sends what `Collect` found to the behaviours on both sides.
  void Dispatch();
  // A collider that goes away, or a pair told to ignore each other, leaves silently.
  void ForgetPairsOf(std::uint64_t colliderOrder);
  void ForgetPair(std::uint64_t lowOrder, std::uint64_t highOrder);

 private:
  struct PairContact {
    std::uint64_t low = 0, high = 0;  // creation orders of the two colliders
    Ref<Collider> lowCollider, highCollider;
    bool touching = false;
    float distance = 0.0f;  // units, the deepest point's separation
    Vector3 point{0.0f};    // world space
    Vector3 normalTowardLow{0.0f};
    Vector3 lowMinusHighVelocity{0.0f};  // units/s
    bool SamePair(const PairContact& o) const { return low == o.low && high == o.high; }
    friend bool operator<(const PairContact& a, const PairContact& b) {
      return a.low != b.low ? a.low < b.low : a.high < b.high;
    }
  };
  struct PairEvent {
    enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
    Kind kind;
    PairContact pair;
  };
  static void MergeDuplicates(std::vector<PairContact>& pairs);

  // Pair state between steps, kept sorted by (low, high) creation order. Reused every step.
  std::vector<PairContact> contactsNow_, contactsBefore_;
  std::vector<PairContact> overlapsNow_, overlapsBefore_;
  std::vector<PairEvent> events_;
};

}  // namespace ll
