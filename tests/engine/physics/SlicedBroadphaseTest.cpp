/*
 * Checks the broad phase's pairs against a brute-force answer. The fixture keeps each proxy beside
 * the box last given for it; ByTestingAll compares those boxes two by two, and Found makes the
 * broad phase work out its own pairs. Both read the same handles, so proxies have to be added,
 * moved and removed through the fixture, or the two answers drift apart. Further tests cover
 * resting pieces, box and ray queries, and the overall bounds.
 */
#include "engine/physics/SlicedBroadphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace ll::test {
namespace {

constexpr int kMoving = btBroadphaseProxy::DefaultFilter;
constexpr int kStatic = btBroadphaseProxy::StaticFilter;
constexpr int kAll = btBroadphaseProxy::AllFilter;

using PairSet = std::set<std::pair<int, int>>;  // unique ids, low first

// Drives the broad phase directly, as a world would, and knows what the pairs must be.
class SlicedBroadphaseTest : public ::testing::Test {
 protected:
  struct Handle {
    btBroadphaseProxy* proxy;
    btVector3 low, high;
  };

  // The body runs before the members are destroyed, so the broad phase is still there to take its
  // proxies back.
  ~SlicedBroadphaseTest() override {
    for (Handle& handle : handles) broadphase.destroyProxy(handle.proxy, nullptr);
  }

  // The returned reference points into the vector, so the next Add may leave it dangling. Use it
  // at once, or copy the proxy pointer out of it as the query test does.
  Handle& Add(btVector3 centre, btVector3 half, int group, int mask) {
    const btVector3 low = centre - half, high = centre + half;
    handles.push_back(
        {broadphase.createProxy(low, high, BOX_SHAPE_PROXYTYPE, nullptr, group, mask, nullptr), low, high});
    return handles.back();
  }
  void Move(Handle& handle, btVector3 centre, btVector3 half) {
    handle.low = centre - half;
    handle.high = centre + half;
    broadphase.setAabb(handle.proxy, handle.low, handle.high, nullptr);
  }
  void Remove(std::size_t index) {
    broadphase.destroyProxy(handles[index].proxy, nullptr);
    // Later handles move down by one, so an index picked before a removal no longer names the same
    // handle after it.
    handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(index));
  }

  static bool Accepts(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    // Both sides must agree. A resting piece (kStatic, mask kMoving) and a racer (kMoving, mask
    // kAll) accept each other; two such resting pieces do not, because kStatic is not in the mask
    // kMoving.
    return (a.m_collisionFilterGroup & b.m_collisionFilterMask) != 0 &&
           (b.m_collisionFilterGroup & a.m_collisionFilterMask) != 0;
  }
  static std::pair<int, int> Key(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    // Ordering the ids makes a pair compare equal whichever proxy the broad phase happens to hold
    // first.
    return std::minmax(a.m_uniqueId, b.m_uniqueId);
  }
  PairSet ByTestingAll() const {
    PairSet expected;
    for (std::size_t i = 0; i < handles.size(); ++i) {
      for (std::size_t j = i + 1; j < handles.size(); ++j) {
        const Handle& a = handles[i];
        const Handle& b = handles[j];
        if (Accepts(*a.proxy, *b.proxy) && shapes::BoxesOverlap(a.low, a.high, b.low, b.high)) {
          expected.insert(Key(*a.proxy, *b.proxy));
        }
      }
    }
    return expected;
  }
  PairSet Found() {
    broadphase.calculateOverlappingPairs(nullptr);
    PairSet found;
    const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      // The set would silently swallow a repeated pair, so the result of the insert is checked to
      // catch one.
      const bool fresh = found.insert(Key(*pairs[i].m_pProxy0, *pairs[i].m_pProxy1)).second;
      EXPECT_TRUE(fresh) << "a pair is kept twice";
    }
    return found;
  }

  SlicedBroadphase broadphase;
  std::vector<Handle> handles;
};

TEST_F(SlicedBroadphaseTest, FindsExactlyTheOverlappingPairsAsThingsMoveComeAndGo) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> along(-5.0f, 60.0f), across(-3.0f, 3.0f), size(0.2f, 2.0f);
  auto somewhere = [&] { return btVector3(across(random), across(random), along(random)); };
  auto someSize = [&] { return btVector3(size(random), size(random), size(random)); };
  // Gives the index of a random handle of the wanted kind, or -1 when there is none. The kind is
  // judged by the filter group alone.
  auto pick = [&](bool resting) -> std::ptrdiff_t {
    std::vector<std::size_t> kind;
    for (std::size_t i = 0; i < handles.size(); ++i) {
      if ((handles[i].proxy->m_collisionFilterGroup == kStatic) == resting) kind.push_back(i);
    }
    return kind.empty() ? -1 : static_cast<std::ptrdiff_t>(kind[random() % kind.size()]);
  };
  // A course: a long ground under everything, pieces along it; racers and their sensors.
  Add(btVector3(0, -4, 30), btVector3(30, 1, 40), kStatic, kMoving);
  for (int i = 0; i < 50; ++i) Add(somewhere(), someSize(), kStatic, kMoving);
  for (int i = 0; i < 12; ++i) Add(somewhere(), btVector3(0.8f, 1, 0.8f), kMoving, kAll);
  Add(somewhere(), btVector3(0.5f, 1, 0.5f), kMoving, 0);  // a body that meets nothing
  for (int step = 0; step < 400; ++step) {
    for (Handle& handle : handles) {
      if (handle.proxy->m_collisionFilterGroup != kMoving) continue;
      // The centre is worked out from the stored box, then moved 0.3 along the course with a
      // sideways drift of at most 0.15. Over 400 steps that is 120 units on a course of 65, so a
      // mover that stays for the whole run jumps back from the end to the start at least once.
      btVector3 centre = (handle.low + handle.high) * 0.5f + btVector3(across(random) * 0.05f, 0, 0.3f);
      if (centre.z() > 60.0f) centre.setZ(-5.0f);
      Move(handle, centre, (handle.high - handle.low) * 0.5f);
    }
    // Pieces moved by game code: nudged within their slices, or thrown along the course.
    for (int moved = 0; moved < 3; ++moved) {
      const std::ptrdiff_t index = pick(true);
      if (index < 0) break;
      Handle& piece = handles[static_cast<std::size_t>(index)];
      // The first piece is thrown so that its low side lands on the drawn z: with the low side at
      // 12 and 40 drawn, the shift is 28. The other two are only nudged.
      const btVector3 shift = moved == 0 ? btVector3(0, 0, along(random) - piece.low.z()) : btVector3(0.05f, 0.1f, 0);
      Move(piece, (piece.low + piece.high) * 0.5f + shift, (piece.high - piece.low) * 0.5f);
    }
    if (step % 10 == 3) {
      // Steps 3, 23, 43 remove a resting piece and steps 13, 33, 53 a mover. The additions at 8
      // and 18 follow the same turn, so the count swings between 64 and 63 and neither kind runs
      // out.
      if (const std::ptrdiff_t index = pick(step % 20 == 3); index >= 0) Remove(static_cast<std::size_t>(index));
    }
    if (step % 10 == 8) {
      const bool resting = step % 20 == 8;
      Add(somewhere(), someSize(), resting ? kStatic : kMoving, resting ? kMoving : kAll);
    }
    ASSERT_EQ(Found(), ByTestingAll()) << "step " << step;
  }
}

TEST_F(SlicedBroadphaseTest, RestingPiecesNeverPairWithEachOther) {
  Add(btVector3(0, 0, 0), btVector3(1, 1, 1), kStatic, kMoving);
  Add(btVector3(0.5f, 0, 0), btVector3(1, 1, 1), kStatic, kMoving);
  // Pieces whose own filters would meet are not resting: they are looked at as movers.
  Add(btVector3(0, 0.5f, 0), btVector3(1, 1, 1), kStatic, kAll);
  // This piece and the one before accept each other through kAll, but the first two still refuse
  // them, since their masks hold only kMoving. That leaves one pair.
  Add(btVector3(0, 0, 0.5f), btVector3(1, 1, 1), kStatic, kAll);
  EXPECT_EQ(broadphase.restingCount(), 2u);
  EXPECT_EQ(Found(), ByTestingAll());
  EXPECT_EQ(Found().size(), 1u) << "the two that accept each other";
}

TEST_F(SlicedBroadphaseTest, BoxQueriesAndRaysReachEveryProxyOnTheirWay) {
  const btBroadphaseProxy* near = Add(btVector3(0, 0, 5), btVector3(1, 1, 1), kStatic, kMoving).proxy;
  const btBroadphaseProxy* far = Add(btVector3(0, 0, 50), btVector3(1, 1, 1), kMoving, kAll).proxy;
  Add(btVector3(10, 0, 20), btVector3(1, 1, 1), kStatic, kMoving);
  struct Collect : btBroadphaseRayCallback {
    std::set<const btBroadphaseProxy*> seen;
    bool process(const btBroadphaseProxy* proxy) override { return seen.insert(proxy).second; }
  };
  Collect boxed;
  broadphase.aabbTest(btVector3(-1, -1, 0), btVector3(1, 1, 60), boxed);
  EXPECT_EQ(boxed.seen, (std::set<const btBroadphaseProxy*>{near, far}));
  Collect ray;
  broadphase.rayTest(btVector3(0, 0, 0), btVector3(0, 0, 100), ray);
  EXPECT_EQ(ray.seen, boxed.seen);
  Collect swept;  // a box of half-size 9.5 swept along the ray reaches the piece off to the side
  broadphase.rayTest(btVector3(0, 0, 0), btVector3(0, 0, 100), swept, btVector3(-9.5f, -9.5f, -9.5f),
                     btVector3(9.5f, 9.5f, 9.5f));
  // The third box spans x from 9 to 11. The plain ray at x = 0 misses it, while the swept box
  // reaches out to 9.5.
  EXPECT_EQ(swept.seen.size(), 3u);
  btVector3 low, high;
  broadphase.getBroadphaseAabb(low, high);
  // The bounds are the exact union of the three boxes, with no margin: z from 5 - 1 to 50 + 1, and
  // x up to 10 + 1 from the piece at the side.
  EXPECT_EQ(low, btVector3(-1, -1, 4));
  EXPECT_EQ(high, btVector3(11, 1, 51));
}

}  // namespace
}  // namespace ll::test
