#pragma once
#include "game/racers/Racer.h"

namespace ll {
class CapsuleCollider;
}

namespace ll::game {

// A computer rival: the runner's movement model without the stick. It runs straight, senses with
// five rays, climbs and wall-runs, and while airborne pushes itself toward the platform the last
// checkpoint drew for it.
class Enemy : public Racer {
 public:
  bool canNavigate = false;               // mid-air steering allowed; cleared on the ground
  Ref<GameObject> nearestPlatform;        // target of mid-air steering
  float smoothTranslation = 0.0f;         // second gain of mid-air steering
  Ref<GameObject> forwarRaycastPosition;  // lower sensor point: front, ground and probe rays
  Ref<CapsuleCollider> playerCollider;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

  void CheckPlayerState();
  void ResetMovementValues() override;
  // Files the push of one steering step, which NavigateToNextPlatform makes when it comes due.
  void StartSteeringStep();
  void NavigateToNextPlatform();
  Routine Jump() override;
  Routine ClimbUp();

  Vector3 forceDirectionForTests() const { return forceDirection; }

 protected:
  GameObject* LowerSensor() const override { return forwarRaycastPosition.get(); }

 private:
  Quaternion leftRotationTarget = IdentityRotation();
  Quaternion rightRotationTarget = IdentityRotation();
};

}  // namespace ll::game
