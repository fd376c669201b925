#include "engine/physics/SlicedBroadphase.h"

#include "engine/physics/ShapeQueries.h"

namespace ll {

struct SlicedBroadphase::Proxy : btBroadphaseProxy {
  using btBroadphaseProxy::btBroadphaseProxy;
  bool resting = false;
  std::size_t slot = 0;  // in `resting_` or `moving_`
};

SlicedBroadphase::SlicedBroadphase() : pairs_(std::make_unique<btHashedOverlappingPairCache>()) {}

SlicedBroadphase::~SlicedBroadphase() {
  // A world removes its objects before it goes; anything left is freed here.
  for (Proxy* proxy : resting_) delete proxy;
  for (Proxy* proxy : moving_) delete proxy;
}

// Resting proxies can never pair with one another under their own filters, so the index never
// has to look for such pairs. (A custom overlap filter on the pair cache is not consulted here.)
bool SlicedBroadphase::Rests(int group, int mask) {
  const int staticGroup = btBroadphaseProxy::StaticFilter;
  return group != 0 && (group & ~staticGroup) == 0 && (mask & staticGroup) == 0;
}

btBroadphaseProxy* SlicedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                 btDispatcher* /*dispatcher*/) {
  auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  proxy->m_uniqueId = nextId_++;
  proxy->resting = Rests(collisionFilterGroup, collisionFilterMask);
  File(*proxy);
  return proxy;
}

void SlicedBroadphase::File(Proxy& proxy) {
  std::vector<Proxy*>& list = proxy.resting ? resting_ : moving_;
  proxy.slot = list.size();
  list.push_back(&proxy);
  if (proxy.resting) indexStale_ = true;
}

void SlicedBroadphase::Unfile(Proxy& proxy) {
  std::vector<Proxy*>& list = proxy.resting ? resting_ : moving_;
  Proxy* last = list.back();
  list[proxy.slot] = last;
  last->slot = proxy.slot;
  list.pop_back();
  if (proxy.resting) indexStale_ = true;
}

void SlicedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* own = static_cast<Proxy*>(proxy);
  pairs_->removeOverlappingPairsContainingProxy(own, dispatcher);
  Unfile(*own);
  delete own;
}

void SlicedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                               btDispatcher* /*dispatcher*/) {
  auto* own = static_cast<Proxy*>(proxy);
  own->m_aabbMin = aabbMin;
  own->m_aabbMax = aabbMax;
  if (own->resting && !indexStale_ && !restingIndex_.Refit(own->slot, aabbMin, aabbMax)) indexStale_ = true;
}

void SlicedBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

template <class Visit>
void SlicedBroadphase::ForEachProxy(Visit&& visit) const {
  for (Proxy* proxy : resting_) visit(*proxy);
  for (Proxy* proxy : moving_) visit(*proxy);
}

void SlicedBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                               const btVector3& aabbMin, const btVector3& aabbMax) {
  // A swept box (aabbMin..aabbMax about the ray) meets a proxy where the ray meets the proxy's
  // bounds grown by the box.
  ForEachProxy([&](Proxy& proxy) {
    if (shapes::SegmentCrossesAabb(rayFrom, rayTo, proxy.m_aabbMin - aabbMax, proxy.m_aabbMax - aabbMin)) {
      rayCallback.process(&proxy);
    }
  });
}

void SlicedBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                btBroadphaseAabbCallback& callback) {
  ForEachProxy([&](Proxy& proxy) {
    if (shapes::BoxesOverlap(aabbMin, aabbMax, proxy.m_aabbMin, proxy.m_aabbMax)) callback.process(&proxy);
  });
}

void SlicedBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  ForEachProxy([&](const Proxy& proxy) {
    if (!any) {
      aabbMin = proxy.m_aabbMin;
      aabbMax = proxy.m_aabbMax;
      any = true;
      return;
    }
    aabbMin.setMin(proxy.m_aabbMin);
    aabbMax.setMax(proxy.m_aabbMax);
  });
  if (!any) aabbMin = aabbMax = btVector3(0, 0, 0);
}

// The pair cache keeps a pair until it is told otherwise.
void SlicedBroadphase::DropPartedPairs(btDispatcher* dispatcher) {
  btBroadphasePairArray& pairs = pairs_->getOverlappingPairArray();
  for (int i = 0; i < pairs.size();) {
    btBroadphaseProxy* a = pairs[i].m_pProxy0;
    btBroadphaseProxy* b = pairs[i].m_pProxy1;
    if (shapes::BoxesOverlap(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
      ++i;
    } else {
      pairs_->removeOverlappingPair(a, b, dispatcher);  // the last pair takes its place
    }
  }
}

void SlicedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  if (indexStale_) {
    restingIndex_.Clear();
    for (const Proxy* proxy : resting_) restingIndex_.Add(proxy, proxy->m_aabbMin, proxy->m_aabbMax);
    restingIndex_.Build();
    indexStale_ = false;
  }
  DropPartedPairs(dispatcher);
  // The cache keeps each pair once and applies the proxies' filters.
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    Proxy& mover = *moving_[i];
    if (mover.m_collisionFilterMask == 0) continue;
    restingIndex_.ForEachOverlapping(mover.m_aabbMin, mover.m_aabbMax, [&](const void* item) {
      pairs_->addOverlappingPair(&mover, const_cast<Proxy*>(static_cast<const Proxy*>(item)));
    });
    for (std::size_t j = i + 1; j < moving_.size(); ++j) {
      Proxy& other = *moving_[j];
      if (shapes::BoxesOverlap(mover.m_aabbMin, mover.m_aabbMax, other.m_aabbMin, other.m_aabbMax)) {
        pairs_->addOverlappingPair(&mover, &other);
      }
    }
  }
}

}  // namespace ll
