#pragma once
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <memory>
#include <vector>

#include "engine/physics/SlicedBoxIndex.h"

namespace ll {

// Bullet's broad phase for a course: many resting pieces and a few movers. Resting proxies (on
// the static filter group, and not asking to meet each other) are filed in a sliced index, which
// each mover asks for what its bounds reach; movers are tested against each other directly. A
// general bounding tree walks both of its trees every step, and course pieces, long and
// overlapping, make it visit most of its nodes. A resting piece that is moved stays filed where
// it is while it keeps to its slices, and the index is built again when it leaves them.
//
// Pairs are those whose bounds overlap now, as with Bullet's own broad phases. Rays and box
// queries through this interface test every proxy (the engine's own ray casts have their own
// index of static solids).
class SlicedBroadphase final : public btBroadphaseInterface {
 public:
  SlicedBroadphase();
  ~SlicedBroadphase() override;
  SlicedBroadphase(const SlicedBroadphase&) = delete;
  SlicedBroadphase& operator=(const SlicedBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return pairs_.get(); }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs_.get(); }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  std::size_t restingCount() const { return resting_.size(); }

 private:
  struct Proxy;
  static bool Rests(int group, int mask);
  void File(Proxy& proxy);
  void Unfile(Proxy& proxy);
  void DropPartedPairs(btDispatcher* dispatcher);
  template <class Visit>
  void ForEachProxy(Visit&& visit) const;

  std::unique_ptr<btHashedOverlappingPairCache> pairs_;
  std::vector<Proxy*> resting_;  // by their number in the index
  std::vector<Proxy*> moving_;
  SlicedBoxIndex restingIndex_;
  bool indexStale_ = true;
  int nextId_ = 1;
};

}  // namespace ll
