#pragma once
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace ll {

// Bullet's contact test for a capsule against a box, in closed form (see ShapeQueries.h): the
// closest points of the core segment and the core box, rounded by the capsule's radius and the
// box's margin, with one point, or two where the capsule lies along a face. That is what Bullet's
// general GJK test finds too, at a fraction of the cost, and every racer touches a box in every
// step. A capsule whose core reaches into a solid box's core is handed to Bullet's general test,
// whose penetration depth the solver is tuned for; one inside a trigger box gets the exact depth
// of the separating-axis test, since only the overlap counts there.
class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc& general);
  ~CapsuleBoxAlgorithm() override;
  CapsuleBoxAlgorithm(const CapsuleBoxAlgorithm&) = delete;
  CapsuleBoxAlgorithm& operator=(const CapsuleBoxAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  // Registered with the dispatcher for both orders of capsule and box; `general` is the
  // configuration's own convex test, used for deep contacts.
  struct CreateFunc final : public btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(btCollisionAlgorithmCreateFunc& generalTest) : general(generalTest) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
    btCollisionAlgorithmCreateFunc& general;
  };

 private:
  void RunGeneralTest(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                      const btDispatcherInfo& dispatchInfo, btManifoldResult* result);

  btCollisionAlgorithmCreateFunc& generalFunc_;
  btCollisionAlgorithm* general_ = nullptr;  // made on the first deep contact, from the dispatcher's pool
  btPersistentManifold* manifold_ = nullptr;
  bool ownManifold_ = false;
};

}  // namespace ll
