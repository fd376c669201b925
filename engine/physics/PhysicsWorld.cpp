#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LeanDynamicsWorld.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SlicedBoxIndex.h"
#include "engine/physics/SlicedBroadphase.h"

namespace ll {

namespace {

// Broadphase groups: static things only meet moving ones, never each other (the broad phase files
// such resting pieces in its index).
constexpr int kGroupMoving = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kMaskMoving = btBroadphaseProxy::AllFilter;
constexpr int kMaskStatic = kGroupMoving;
// A solid pair counts as touching from this separation (units) down. Resting contacts hover
// around zero, so a pair stays in contact while Bullet keeps any point for it; that hysteresis
// keeps a body resting on a floor from entering again and again.
constexpr float kTouchDistance = 0.005f;
// Rays longer than this are cut short (units); an endless ray would break Bullet's maths.
constexpr float kLongestRay = 1.0e5f;
// Bullet's pools of contact manifolds and pair tests, each; a race has a few dozen pairs, and
// Bullet takes more from the heap when a pool runs dry. Its default of 4096 costs a megabyte
// cleared at every scene start.
constexpr int kPairPoolSize = 256;
// units; rounds a trigger box's edges by less than half a millimetre.
constexpr float kTriggerBoxMargin = 0.001f;
// Static bodies whose colliders are re-read per step (the rest wait for their turn): a course's
// pieces are shaped once when the level is built, so a slow round costs nothing and saves work.
constexpr std::size_t kStaticChecksPerStep = 8;

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// `pose` moved by `offset` in its own frame: pose × translation, without a full product.
btTransform Shifted(const btTransform& pose, Vector3 offset) {
  return btTransform(pose.getBasis(), pose.getOrigin() + pose.getBasis() * ToBullet(offset));
}

std::uint64_t KeyOf(ObjectId id) { return (std::uint64_t{id.generation} << 32) | id.index; }

bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Bitwise, so a description holding a NaN still equals itself and is rebuilt (and logged) once.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && std::memcmp(&a.center, &b.center, sizeof a.center) == 0 &&
         std::memcmp(&a.size, &b.size, sizeof a.size) == 0 && std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0 &&
         std::memcmp(&a.height, &b.height, sizeof a.height) == 0 && a.direction == b.direction;
}

bool IsUsableLength(float value) { return std::isfinite(value) && value >= 0.0f; }

std::string Describe(Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// The world of the scene asked last: rays ask for it dozens of times per step. Cleared by the
// world's destructor, so it never names a world that is gone.
struct {
  const Scene* scene = nullptr;
  PhysicsWorld* world = nullptr;
} cachedWorld;

const PhysicMaterial& DefaultMaterial() {
  static const PhysicMaterial material;
  return material;
}

}  // namespace

struct PhysicsWorld::Part {
  Body* body = nullptr;
  Ref<Collider> collider;
  std::uint64_t order = 0;  // the collider's creation order
  ColliderShape shape;      // what the Bullet shape was built from
  bool trigger = false;
  std::shared_ptr<PhysicMaterial> material;
  std::unique_ptr<btCollisionShape> bulletShape;
  std::unique_ptr<btCollisionObject> standalone;  // static colliders and triggers
  Vector3 offset{0.0f};                           // units, scaled center in the object's frame
};

struct PhysicsWorld::Body {
  Ref<GameObject> object;
  std::uint64_t key = 0;
  std::size_t index = 0;  // in `bodies_`, when the lists were last made
  Ref<Rigidbody> rigidbody;
  std::vector<Ref<Collider>> colliders;  // registered, in order of enabling
  bool dirty = true;

  std::vector<std::unique_ptr<Part>> parts;
  std::vector<Part*> children;  // compound child index → part
  std::unique_ptr<btCollisionShape> rigidShape;
  std::unique_ptr<btRigidBody> rigid;
  Vector3 rigidOffset{0.0f};  // units, where the rigid body sits in the object's frame
  bool builtKinematic = false;
  bool settingsApplied = false;
  float appliedMass = 0.0f;
  bool appliedGravity = true;
  RigidbodyConstraints appliedConstraints = RigidbodyConstraints::None;

  Vector3 scale{1.0f};
  std::uint64_t syncedVersion = 0;
  Vector3 stepStartPosition{0.0f};
  Quaternion stepStartRotation = IdentityRotation();
  Vector3 stepStartVelocity{0.0f};  // units/s

  bool moving() const { return rigid && !builtKinematic; }
};

struct PhysicsWorld::PairContact {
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

// A static body's transform and the version last seen. The transform belongs to a live object:
// the lists are made again whenever a collider comes or goes, which an object's end always does.
struct PhysicsWorld::StaticWatch {
  const Transform* transform = nullptr;
  std::uint64_t version = 0;
  Body* body = nullptr;
};

struct PhysicsWorld::RayBody {
  btVector3 low, high;  // bounds of the body's shape where it was when listed, world space
  const btCollisionObject* object = nullptr;
  unsigned layerBit = 0;  // of the body's object when listed
};

struct PhysicsWorld::PairEvent {
  enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
  Kind kind;
  PairContact pair;
};

namespace {

PhysicsWorld::Part* PartOf(const btCollisionObject* object, int childIndex) {
  auto* body = static_cast<PhysicsWorld::Body*>(object->getUserPointer());
  if (!body) return nullptr;
  const int partIndex = object->getUserIndex();
  if (partIndex >= 0) {
    return partIndex < static_cast<int>(body->parts.size()) ? body->parts[partIndex].get() : nullptr;
  }
  if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size())) return body->children[childIndex];
  return body->children.size() == 1 ? body->children.front() : nullptr;
}

// Bullet mixes surfaces by multiplying; the game's materials choose their own rule per pair.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                      const btCollisionObjectWrapper* wrap1, int, int index1) {
  const PhysicsWorld::Part* part0 = PartOf(wrap0->getCollisionObject(), index0);
  const PhysicsWorld::Part* part1 = PartOf(wrap1->getCollisionObject(), index1);
  const PhysicMaterial& m0 = part0 && part0->material ? *part0->material : DefaultMaterial();
  const PhysicMaterial& m1 = part1 && part1->material ? *part1->material : DefaultMaterial();
  point.m_combinedFriction = std::max(
      0.0f, PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction, m1.frictionCombine));
  point.m_combinedRestitution =
      std::clamp(PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine), 0.0f, 1.0f);
  return true;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& wanted, bool trigger, Vector3 lossyScale,
                                            const std::string& owner) {
  const Vector3 scale = glm::abs(lossyScale);
  if (wanted.kind == ColliderShape::Kind::Box) {
    Vector3 size = wanted.size;
    if (!IsUsableLength(size.x) || !IsUsableLength(size.y) || !IsUsableLength(size.z)) {
      Log::Error("BoxCollider on '" + owner + "' has the size " + Describe(size) + "; using (1, 1, 1)");
      size = Vector3(1.0f);
    }
    auto box = std::make_unique<btBoxShape>(ToBullet(size * scale * 0.5f));
    // Bullet rounds a box's edges by its margin (0.04); a trigger must overlap exactly, so its
    // edges are kept sharp. Solid boxes keep the margin, which steadies resting contacts.
    if (trigger) box->setMargin(kTriggerBoxMargin);
    return box;
  }
  int axis = wanted.direction;
  if (axis < 0 || axis > 2) {
    Log::Error("CapsuleCollider on '" + owner + "' has the direction " + std::to_string(axis) + "; using 1 (Y)");
    axis = 1;
  }
  float radius = wanted.radius;
  float height = wanted.height;
  if (!IsUsableLength(radius) || !IsUsableLength(height)) {
    Log::Error("CapsuleCollider on '" + owner + "' has the radius " + std::to_string(radius) + " and height " +
               std::to_string(height) + "; using 0.5 and 2");
    radius = 0.5f;
    height = 2.0f;
  }
  const float radialScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float r = radius * radialScale;
  const float cylinder = std::max(0.0f, height * scale[axis] - 2.0f * r);
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default: return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

// Bullet's closest hit on one object; remembers which compound child was hit.
class ChildRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  using ClosestRayResultCallback::ClosestRayResultCallback;

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  int childIndex = -1;
};

std::unique_ptr<btCollisionConfiguration> MakeConfiguration() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kPairPoolSize;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kPairPoolSize;
  return std::make_unique<btDefaultCollisionConfiguration>(info);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& /*owner*/)
    : configuration_(MakeConfiguration()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<SlicedBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<LeanDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                 configuration_.get())) {
  world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Static colliders only move when game code moves them, and then we refresh them ourselves;
  // refreshing the whole course every step would cost more than the racers' own work.
  world_->setForceUpdateAllAabbs(false);
  // Bounds of bodies are their pose at the step's start, not widened toward where the step will
  // take them: contacts are measured at that pose anyway, so wider bounds only found pairs a step
  // early for nothing. Rays take each body's bounds afresh after the step (ListRayBodies).
  world_->getDispatchInfo().m_useContinuous = false;
  // Game code moves bodies by direct steps (a racer runs 0.14 units a step into whatever is
  // ahead). Bullet's default push-out of 20 % of an overlap per step lets such a body settle half
  // a unit inside a wall; split impulses at 80 % keep it within a few centimetres and add no
  // bounce, as the big engines' depenetration does.
  btContactSolverInfo& solver = world_->getSolverInfo();
  solver.m_splitImpulse = 1;
  solver.m_splitImpulsePenetrationThreshold = -0.01f;
  solver.m_erp2 = 0.8f;
  gContactAddedCallback = CombineMaterials;
  capsuleBoxTest_ = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>(
      *configuration_->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE));
  dispatcher_->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBoxTest_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, capsuleBoxTest_.get());
  rayTargets_ = std::make_unique<SlicedBoxIndex>();
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& body : bodies_) Teardown(*body);
  bodies_.clear();
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  capsuleBoxTest_.reset();
  configuration_.reset();
  if (cachedWorld.world == this) cachedWorld = {};
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  if (cachedWorld.scene != &scene || !cachedWorld.world) {
    PhysicsWorld& world = scene.GetOrAddSystem<PhysicsWorld>();
    cachedWorld.scene = &scene;
    cachedWorld.world = &world;
  }
  return *cachedWorld.world;
}

Vector3 PhysicsWorld::gravity() const { return FromBullet(world_->getGravity()); }

void PhysicsWorld::setGravity(Vector3 unitsPerSecondSquared) {
  if (!std::isfinite(unitsPerSecondSquared.x) || !std::isfinite(unitsPerSecondSquared.y) ||
      !std::isfinite(unitsPerSecondSquared.z)) {
    Log::Error("Gravity " + Describe(unitsPerSecondSquared) + " is not a number; kept " + Describe(gravity()));
    return;
  }
  // Bodies with gravity switched off carry Bullet's no-world-gravity flag, so this skips them.
  world_->setGravity(ToBullet(unitsPerSecondSquared));
}

// ---- Registration ---------------------------------------------------------------------------

PhysicsWorld::Body& PhysicsWorld::BodyFor(GameObject& object) {
  if (Body* found = FindBody(object)) return *found;
  auto body = std::make_unique<Body>();
  body->object = object;
  body->key = KeyOf(object.id());
  Body& ref = *body;
  bodyByObject_.emplace(ref.key, &ref);
  bodies_.push_back(std::move(body));
  return ref;
}

PhysicsWorld::Body* PhysicsWorld::FindBody(const GameObject& object) {
  auto it = bodyByObject_.find(KeyOf(object.id()));
  return it == bodyByObject_.end() ? nullptr : it->second;
}

void PhysicsWorld::MarkDirty(Body& body) {
  body.dirty = true;
  layoutDirty_ = true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  Body& body = BodyFor(collider.gameObject());
  if (std::find(body.colliders.begin(), body.colliders.end(), Ref<Collider>(collider)) == body.colliders.end()) {
    body.colliders.emplace_back(collider);
  }
  MarkDirty(body);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  Body* body = FindBody(collider.gameObject());
  if (!body) return;
  std::erase(body->colliders, Ref<Collider>(collider));
  ForgetPairsOf(collider.creationOrder());
  // A disabled collider keeps its ignore list for when it comes back; a destroyed one never does.
  if (collider.isDestroyRequested()) {
    std::erase_if(ignored_, [&](const IgnoredPair& p) {
      return p.low == collider.creationOrder() || p.high == collider.creationOrder();
    });
  }
  // Taken out of Bullet at once so that a ray cast right after no longer finds it.
  Teardown(*body);
  MarkDirty(*body);
}

void PhysicsWorld::AddRigidbody(Rigidbody& rigidbody) {
  Body& body = BodyFor(rigidbody.gameObject());
  if (body.rigidbody && body.rigidbody.get() != &rigidbody) {
    Log::Error("'" + rigidbody.gameObject().name() + "' has a second Rigidbody; the first one moves it");
    return;
  }
  body.rigidbody = rigidbody;
  MarkDirty(body);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rigidbody) {
  Body* body = FindBody(rigidbody.gameObject());
  if (!body || body->rigidbody.get() != &rigidbody) return;
  body->rigidbody.reset();
  Teardown(*body);
  MarkDirty(*body);
}

// ---- Building Bullet objects ----------------------------------------------------------------

void PhysicsWorld::RebuildDirtyBodies() {
  if (!layoutDirty_) return;
  layoutDirty_ = false;
  bodyListsDirty_ = true;
  for (auto& body : bodies_) {
    if (body->dirty) Rebuild(*body);
  }
  std::erase_if(bodies_, [&](const std::unique_ptr<Body>& body) {
    const bool empty = body->colliders.empty() && !body->rigidbody;
    if (empty) bodyByObject_.erase(body->key);
    return empty;
  });
}

void PhysicsWorld::Rebuild(Body& body) {
  Teardown(body);
  body.dirty = false;
  std::erase_if(body.colliders, [](const Ref<Collider>& c) { return !c; });
  GameObject* object = body.object.get();
  if (!object || (body.colliders.empty() && !body.rigidbody)) return;

  body.scale = object->transform().lossyScale();
  for (const Ref<Collider>& ref : body.colliders) {
    Collider& collider = *ref;
    auto part = std::make_unique<Part>();
    part->body = &body;
    part->collider = collider;
    part->order = collider.creationOrder();
    part->shape = collider.shape();
    part->trigger = collider.isTrigger;
    part->material = collider.sharedMaterial;
    part->bulletShape = MakeShape(part->shape, part->trigger, body.scale, object->name());
    part->offset = part->shape.center * body.scale;
    body.parts.push_back(std::move(part));
  }

  Rigidbody* rigidbody = body.rigidbody.get();
  if (rigidbody) BuildRigid(body, *rigidbody);
  for (auto& part : body.parts) {
    if (part->trigger || !rigidbody) BuildStandalone(body, *part, rigidbody != nullptr);
  }
  PlaceAtTransform(body);
  ApplyIgnores(body, true);
}

void PhysicsWorld::BuildRigid(Body& body, Rigidbody& rigidbody) {
  std::vector<Part*> solids;
  for (auto& part : body.parts) {
    if (!part->trigger) solids.push_back(part.get());
  }
  body.rigidOffset = Vector3(0.0f);
  const btCollisionShape* shape = nullptr;
  if (solids.empty()) {
    body.rigidShape = std::make_unique<btEmptyShape>();
  } else if (solids.size() == 1) {
    // One collider (every racer): its own shape, shifted to its centre. Bullet's compound
    // wrapper would cost a heap allocation and an extra pass on every contact, every step.
    shape = solids.front()->bulletShape.get();
    body.rigidOffset = solids.front()->offset;
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    for (Part* part : solids) {
      btTransform local = btTransform::getIdentity();
      local.setOrigin(ToBullet(part->offset));
      compound->addChildShape(local, part->bulletShape.get());
    }
    body.rigidShape = std::move(compound);
  }
  body.children = std::move(solids);
  body.builtKinematic = rigidbody.isKinematic;

  if (!shape) shape = body.rigidShape.get();
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, const_cast<btCollisionShape*>(shape),
                                                btVector3(0, 0, 0));
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = 0.0f;
  body.rigid = std::make_unique<btRigidBody>(info);
  bodyListsDirty_ = true;
  int flags = body.rigid->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (body.builtKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.rigid->setCollisionFlags(flags);
  // The game has few bodies and many of them hover in wall runs; sleeping would only surprise.
  body.rigid->setActivationState(DISABLE_DEACTIVATION);
  body.rigid->setUserPointer(&body);
  body.rigid->setUserIndex(-1);
  // Mass first: Bullet files a body added with no mass among the static ones for good.
  body.settingsApplied = false;
  ApplyRigidSettings(body, rigidbody);
  world_->addRigidBody(body.rigid.get(), kGroupMoving, body.children.empty() ? 0 : kMaskMoving);
}

void PhysicsWorld::BuildStandalone(Body& body, Part& part, bool attached) {
  part.standalone = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *part.standalone;
  object.setCollisionShape(part.bulletShape.get());
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (part.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= attached ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object.setCollisionFlags(flags);
  // Static things are asleep for Bullet, so it never refreshes their bounds on its own; moving
  // ones stay awake for the same reason as the bodies.
  object.setActivationState(attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  object.setUserPointer(&body);
  const auto index =
      std::find_if(body.parts.begin(), body.parts.end(), [&](const auto& p) { return p.get() == &part; });
  object.setUserIndex(static_cast<int>(index - body.parts.begin()));
  world_->addCollisionObject(&object, attached ? kGroupMoving : kGroupStatic, attached ? kMaskMoving : kMaskStatic);
  if (!attached) rayTargetsDirty_ = true;
  if (attached && body.rigid) {
    object.setIgnoreCollisionCheck(body.rigid.get(), true);
    body.rigid->setIgnoreCollisionCheck(&object, true);
  }
}

void PhysicsWorld::ApplyRigidSettings(Body& body, Rigidbody& rigidbody) {
  btRigidBody& rigid = *body.rigid;
  const bool first = !body.settingsApplied;
  body.settingsApplied = true;
  if (!body.builtKinematic && (first || !SameFloat(rigidbody.mass, body.appliedMass))) {
    body.appliedMass = rigidbody.mass;
    const float mass = rigidbody.safeMass();
    if (mass != rigidbody.mass) {
      Log::Error("Rigidbody on '" + rigidbody.gameObject().name() + "' has the mass " + std::to_string(rigidbody.mass) +
                 "; using 1 kg");
    }
    btVector3 inertia(0, 0, 0);
    if (!body.children.empty()) rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
  }
  if (first || rigidbody.useGravity != body.appliedGravity) {
    body.appliedGravity = rigidbody.useGravity;
    if (rigidbody.useGravity) {
      rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rigid.setGravity(world_->getGravity());
    } else {
      rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rigid.setGravity(btVector3(0, 0, 0));
    }
  }
  if (first || rigidbody.constraints != body.appliedConstraints) {
    body.appliedConstraints = rigidbody.constraints;
    btVector3 linear(1, 1, 1), angular(1, 1, 1);
    for (int axis = 0; axis < 3; ++axis) {
      if (HasAny(rigidbody.constraints, Rigidbody::kPositionAxes[axis])) linear[axis] = 0.0f;
      if (HasAny(rigidbody.constraints, Rigidbody::kRotationAxes[axis])) angular[axis] = 0.0f;
    }
    rigid.setLinearFactor(linear);
    rigid.setAngularFactor(angular);
    // A body that cannot turn has no spin for the gyroscopic term to act on; skip Bullet's work.
    const bool turnFrozen =
        (rigidbody.constraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
    const int gyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    rigid.setFlags(turnFrozen ? rigid.getFlags() & ~gyroscopic : rigid.getFlags() | gyroscopic);
  }
}

void PhysicsWorld::ListBodies() {
  rayBodiesStale_ = true;
  movers_.clear();
  statics_.clear();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Body& body = *bodies_[i];
    body.index = i;
    if (body.rigid) {
      movers_.push_back(&body);
    } else if (const GameObject* object = body.object.get()) {
      statics_.push_back({&object->transform(), body.syncedVersion, &body});
    }
  }
  bodyListsDirty_ = false;
}

void PhysicsWorld::Teardown(Body& body) {
  if (body.rigid) bodyListsDirty_ = true;
  ApplyIgnores(body, false);
  for (auto& part : body.parts) {
    if (!part->standalone) continue;
    world_->removeCollisionObject(part->standalone.get());
    if (!body.rigid) rayTargetsDirty_ = true;
  }
  if (body.rigid) world_->removeRigidBody(body.rigid.get());
  body.rigid.reset();
  body.rigidShape.reset();
  body.children.clear();
  body.parts.clear();
}

btCollisionObject* PhysicsWorld::BulletObjectOf(const Collider& collider) {
  Body* body = FindBody(collider.gameObject());
  if (!body) return nullptr;
  for (auto& part : body->parts) {
    if (part->order != collider.creationOrder()) continue;
    if (part->standalone) return part->standalone.get();
    return body->rigid.get();
  }
  return nullptr;
}

void PhysicsWorld::ApplyIgnores(Body& body, bool ignore) {
  for (const IgnoredPair& pair : ignored_) {
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    if (!a || !b) continue;
    if (&a->gameObject() != body.object.get() && &b->gameObject() != body.object.get()) continue;
    btCollisionObject* objectA = BulletObjectOf(*a);
    btCollisionObject* objectB = BulletObjectOf(*b);
    if (!objectA || !objectB || objectA == objectB) continue;
    // Bullet keeps a plain list and allows duplicates; keep exactly one entry per side.
    if (objectA->checkCollideWithOverride(objectB) == ignore) objectA->setIgnoreCollisionCheck(objectB, ignore);
    if (objectB->checkCollideWithOverride(objectA) == ignore) objectB->setIgnoreCollisionCheck(objectA, ignore);
  }
}

void PhysicsWorld::PlaceAtTransform(Body& body, bool refreshBounds) {
  const Transform& transform = body.object->transform();
  const btTransform pose(ToBullet(transform.rotation()), ToBullet(transform.position()));
  // Bodies and what they carry stay awake, so Bullet refreshes their bounds at the step's start.
  if (body.rigid) {
    const btTransform rigidPose = Shifted(pose, body.rigidOffset);
    body.rigid->setWorldTransform(rigidPose);
    body.rigid->setInterpolationWorldTransform(rigidPose);
    if (refreshBounds) world_->updateSingleAabb(body.rigid.get());
    rayBodiesStale_ = true;
  }
  for (auto& part : body.parts) {
    if (!part->standalone) continue;
    part->standalone->setWorldTransform(Shifted(pose, part->offset));
    if (refreshBounds || !body.rigid) world_->updateSingleAabb(part->standalone.get());
  }
  if (!body.rigid && !body.parts.empty()) rayTargetsDirty_ = true;
  body.syncedVersion = transform.version();
}

// ---- The step -------------------------------------------------------------------------------

bool PhysicsWorld::NeedsRebuild(Body& body) {
  if (body.dirty) return true;
  for (auto& part : body.parts) {
    const Collider* collider = part->collider.get();
    if (!collider) return true;
    if (collider->isTrigger != part->trigger || !SameShape(collider->shape(), part->shape)) return true;
    if (part->material != collider->sharedMaterial) part->material = collider->sharedMaterial;
  }
  const Rigidbody* rigidbody = body.rigidbody.get();
  return rigidbody && body.rigid && rigidbody->isKinematic != body.builtKinematic;
}

void PhysicsWorld::SyncTransforms() {
  RebuildDirtyBodies();
  for (auto& body : bodies_) {
    if (NeedsRebuild(*body)) Rebuild(*body);
    const GameObject* object = body->object.get();
    if (!object || object->transform().version() == body->syncedVersion) continue;
    if (object->transform().lossyScale() != body->scale) {
      Rebuild(*body);
    } else {
      PlaceAtTransform(*body);
    }
  }
}

void PhysicsWorld::PushBody(Body& body, float deltaTime, bool checkColliders) {
  if (body.dirty || (checkColliders && NeedsRebuild(body))) Rebuild(body);
  const GameObject* object = body.object.get();
  if (!object) return;
  const Transform& transform = object->transform();
  if (transform.version() != body.syncedVersion) {
    if (transform.lossyScale() != body.scale) {
      Rebuild(body);
    } else {
      PlaceAtTransform(body, false);
    }
  }
  Rigidbody* rigidbody = body.rigidbody.get();
  if (!body.rigid || !rigidbody) return;
  ApplyRigidSettings(body, *rigidbody);
  body.stepStartPosition = transform.position();
  body.stepStartRotation = transform.rotation();
  if (body.builtKinematic) {
    body.stepStartVelocity = Vector3(0.0f);
    rigidbody->pendingAcceleration_ = Vector3(0.0f);
    return;
  }
  rigidbody->setVelocity(rigidbody->velocity_ + rigidbody->pendingAcceleration_ * deltaTime);
  rigidbody->pendingAcceleration_ = Vector3(0.0f);
  body.stepStartVelocity = rigidbody->velocity();
  body.rigid->setLinearVelocity(ToBullet(rigidbody->velocity()));
  body.rigid->setAngularVelocity(ToBullet(rigidbody->angularVelocity()));
}

void PhysicsWorld::PullBody(Body& body) {
  Rigidbody* rigidbody = body.rigidbody.get();
  GameObject* object = body.object.get();
  if (!body.rigid || !rigidbody || !object) return;
  Transform& transform = object->transform();
  Vector3 pulledPosition{0.0f};
  if (body.moving()) {
    // Bullet's linear factor only weighs the solver's pushes; gravity and the velocity it had
    // still integrate, so frozen axes are put back where the step started.
    const btTransform& world = body.rigid->getWorldTransform();
    const btVector3 offset = ToBullet(body.rigidOffset);
    Vector3 position = FromBullet(world.getOrigin() - world.getBasis() * offset);
    for (int axis = 0; axis < 3; ++axis) {
      if (HasAny(rigidbody->constraints, Rigidbody::kPositionAxes[axis])) position[axis] = body.stepStartPosition[axis];
    }
    const bool rotationFrozen =
        (rigidbody->constraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
    const Quaternion rotation = rotationFrozen ? body.stepStartRotation : FromBullet(world.getRotation());
    pulledPosition = position;
    const btMatrix3x3 basis(ToBullet(rotation));
    const btVector3 origin = ToBullet(position);
    const btTransform rigidPose(basis, origin + basis * offset);
    body.rigid->setWorldTransform(rigidPose);
    body.rigid->setInterpolationWorldTransform(rigidPose);
    transform.setPosition(position);
    if (!rotationFrozen) transform.setRotation(rotation);
    rigidbody->setVelocity(FromBullet(body.rigid->getLinearVelocity()));
    rigidbody->setAngularVelocity(FromBullet(body.rigid->getAngularVelocity()));
    for (auto& part : body.parts) {
      if (!part->standalone) continue;
      part->standalone->setWorldTransform(btTransform(basis, origin + basis * ToBullet(part->offset)));
    }
    body.syncedVersion = transform.version();
  }
  // A body Bullet moved is where it was just put (read back, a child's would carry rounding).
  const Vector3 now = body.moving() && !object->transform().parent() ? pulledPosition : transform.position();
  rigidbody->previousStepPosition_ = rigidbody->hasStepped_ ? rigidbody->lastStepPosition_ : body.stepStartPosition;
  rigidbody->lastStepPosition_ = now;
  rigidbody->hasStepped_ = true;
}

// Static bodies that moved since they were last pushed, and those whose turn it is to have their
// colliders re-read, in `bodies_` order. A course's pieces seldom move, so this is mostly a look
// at each one's transform version.
void PhysicsWorld::ListStaticsToPush(std::size_t cursor, std::size_t window) {
  staticsToPush_.clear();
  for (StaticWatch& watch : statics_) {
    const std::uint64_t version = watch.transform->version();
    if (version == watch.version) continue;
    watch.version = version;
    staticsToPush_.push_back(watch.body);
  }
  for (std::size_t k = 0; k < window; ++k) {
    Body* body = bodies_[(cursor + k) % bodies_.size()].get();
    if (!body->rigid) staticsToPush_.push_back(body);
  }
  std::sort(staticsToPush_.begin(), staticsToPush_.end(),
            [](const Body* a, const Body* b) { return a->index < b->index; });
  staticsToPush_.erase(std::unique(staticsToPush_.begin(), staticsToPush_.end()), staticsToPush_.end());
}

void PhysicsWorld::FixedStep(float deltaTime) {
  RebuildDirtyBodies();
  if (bodyListsDirty_) ListBodies();
  // Moving bodies are pushed and checked for changed colliders every step; static ones only
  // when they moved, and the many pieces of a course take turns at the check, a slice per step,
  // which costs a fraction and still notices within moments. Bodies go in `bodies_` order,
  // movers and statics mixed, as rebuilt ones join Bullet's lists in that order.
  const std::size_t count = bodies_.size();
  const std::size_t window = std::min(kStaticChecksPerStep, count);
  const std::size_t cursor = count ? shapeCheckCursor_ % count : 0;
  ListStaticsToPush(cursor, window);
  const auto inWindow = [&](const Body& body) { return (body.index + count - cursor) % count < window; };
  auto mover = movers_.begin();
  auto still = staticsToPush_.begin();
  while (mover != movers_.end() || still != staticsToPush_.end()) {
    const bool moverNext =
        still == staticsToPush_.end() || (mover != movers_.end() && (*mover)->index < (*still)->index);
    Body& body = moverNext ? **mover++ : **still++;
    LL_ASSERT(body.index < count && bodies_[body.index].get() == &body, "a listed body's index is stale");
    LL_ASSERT(moverNext == static_cast<bool>(body.rigid), "a body is listed as the kind it is not");
    PushBody(body, deltaTime, moverNext || inWindow(body));
  }
  shapeCheckCursor_ = count ? (cursor + window) % count : 0;
  world_->stepSimulation(deltaTime, 0, deltaTime);
  rayBodiesStale_ = true;
  if (bodyListsDirty_) ListBodies();
  for (Body* body : movers_) PullBody(*body);
  CollectContacts();
  DispatchEvents();
}

// ---- Contacts and events --------------------------------------------------------------------

namespace {

void MergeDuplicates(std::vector<PhysicsWorld::PairContact>& pairs);

}  // namespace

void PhysicsWorld::CollectContacts() {
  contactsNow_.clear();
  overlapsNow_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const btCollisionObject* objectA = manifold->getBody0();
    const btCollisionObject* objectB = manifold->getBody1();
    const auto* bodyA = static_cast<const Body*>(objectA->getUserPointer());
    const auto* bodyB = static_cast<const Body*>(objectB->getUserPointer());
    // One object's own colliders (a body and the triggers it carries) never report each other.
    if (!bodyA || !bodyB || bodyA == bodyB) continue;
    for (int c = 0; c < manifold->getNumContacts(); ++c) {
      const btManifoldPoint& point = manifold->getContactPoint(c);
      const Part* partA = PartOf(objectA, point.m_index0);
      const Part* partB = PartOf(objectB, point.m_index1);
      if (!partA || !partB || partA == partB) continue;
      const float distance = point.getDistance();
      const bool trigger = partA->trigger || partB->trigger;
      if (trigger) {
        // Exact shapes: Bullet also keeps points for shapes that are merely close.
        if (!(bodyA->rigid || bodyB->rigid) || distance > 0.0f) continue;
      } else if (!(bodyA->moving() || bodyB->moving())) {
        continue;
      }
      const bool aIsLow = partA->order < partB->order;
      PairContact pair;
      pair.low = aIsLow ? partA->order : partB->order;
      pair.high = aIsLow ? partB->order : partA->order;
      pair.lowCollider = aIsLow ? partA->collider : partB->collider;
      pair.highCollider = aIsLow ? partB->collider : partA->collider;
      pair.touching = distance <= kTouchDistance;
      pair.distance = distance;
      pair.point = 0.5f * (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB()));
      const Vector3 towardA = FromBullet(point.m_normalWorldOnB);
      pair.normalTowardLow = aIsLow ? towardA : -towardA;
      const Vector3 aMinusB = bodyA->stepStartVelocity - bodyB->stepStartVelocity;
      pair.lowMinusHighVelocity = aIsLow ? aMinusB : -aMinusB;
      (trigger ? overlapsNow_ : contactsNow_).push_back(pair);
    }
  }
  MergeDuplicates(contactsNow_);
  MergeDuplicates(overlapsNow_);

  events_.clear();
  // Solid pairs: enter when they first touch; stay in contact while Bullet keeps any point.
  std::vector<PairContact>& keptContacts = contactsNow_;
  std::size_t kept = 0;
  for (PairContact& pair : keptContacts) {
    const bool before = std::binary_search(contactsBefore_.begin(), contactsBefore_.end(), pair);
    if (pair.touching && !before) events_.push_back({PairEvent::Kind::CollisionEnter, pair});
    if (pair.touching || before) keptContacts[kept++] = pair;
  }
  keptContacts.resize(kept);
  std::swap(contactsBefore_, contactsNow_);

  // Trigger pairs: a merge of the sorted lists before and now.
  std::size_t i = 0, j = 0;
  while (i < overlapsBefore_.size() || j < overlapsNow_.size()) {
    if (j == overlapsNow_.size() || (i < overlapsBefore_.size() && overlapsBefore_[i] < overlapsNow_[j])) {
      const PairContact& gone = overlapsBefore_[i++];
      if (gone.lowCollider && gone.highCollider) events_.push_back({PairEvent::Kind::TriggerExit, gone});
    } else if (i == overlapsBefore_.size() || overlapsNow_[j] < overlapsBefore_[i]) {
      events_.push_back({PairEvent::Kind::TriggerEnter, overlapsNow_[j++]});
    } else {
      ++i;
      ++j;
    }
  }
  std::swap(overlapsBefore_, overlapsNow_);

  // Pair and kind together are unique, so a plain sort is already stable (and allocates nothing).
  std::sort(events_.begin(), events_.end(), [](const PairEvent& a, const PairEvent& b) {
    if (!a.pair.SamePair(b.pair)) return a.pair < b.pair;
    return a.kind < b.kind;
  });
}

namespace {

void MergeDuplicates(std::vector<PhysicsWorld::PairContact>& pairs) {
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    if (!a.SamePair(b)) return a < b;
    return a.distance < b.distance;  // deepest first, so it is the one kept
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (kept > 0 && pairs[kept - 1].SamePair(pairs[i])) {
      pairs[kept - 1].touching = pairs[kept - 1].touching || pairs[i].touching;
      continue;
    }
    pairs[kept++] = pairs[i];
  }
  pairs.resize(kept);
}

template <class Call>
void SendToBehaviours(GameObject& receiver, Call&& call) {
  // Collected first: a callback may add or destroy components on this very object.
  std::vector<Ref<Behaviour>> behaviours;
  for (const auto& component : receiver.components()) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.emplace_back(*behaviour);
  }
  for (const Ref<Behaviour>& ref : behaviours) {
    Behaviour* behaviour = ref.get();
    if (behaviour && behaviour->isActiveAndEnabled()) call(*behaviour);
  }
}

}  // namespace

void PhysicsWorld::DispatchEvents() {
  // Callbacks may disable, destroy or ignore anything, so each report re-checks its colliders.
  std::vector<PairEvent> events;
  events.swap(events_);
  for (const PairEvent& event : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* low = event.pair.lowCollider.get();
      Collider* high = event.pair.highCollider.get();
      if (!low || !high || !low->isActiveAndEnabled() || !high->isActiveAndEnabled()) break;
      Collider& self = side == 0 ? *low : *high;
      Collider& other = side == 0 ? *high : *low;
      const float sign = side == 0 ? 1.0f : -1.0f;
      switch (event.kind) {
        case PairEvent::Kind::TriggerEnter:
          SendToBehaviours(self.gameObject(), [&](Behaviour& b) { b.OnTriggerEnter(other); });
          break;
        case PairEvent::Kind::TriggerExit:
          SendToBehaviours(self.gameObject(), [&](Behaviour& b) { b.OnTriggerExit(other); });
          break;
        case PairEvent::Kind::CollisionEnter: {
          Collision collision;
          collision.collider = &other;
          collision.gameObject = &other.gameObject();
          collision.point = event.pair.point;
          collision.normal = sign * event.pair.normalTowardLow;
          collision.relativeVelocity = sign * event.pair.lowMinusHighVelocity;
          SendToBehaviours(self.gameObject(), [&](Behaviour& b) { b.OnCollisionEnter(collision); });
          break;
        }
      }
    }
  }
  events.clear();
  if (events_.empty()) events_.swap(events);  // keep the capacity for the next step
}

void PhysicsWorld::ForgetPairsOf(std::uint64_t colliderOrder) {
  auto involves = [&](const PairContact& p) { return p.low == colliderOrder || p.high == colliderOrder; };
  std::erase_if(contactsBefore_, involves);
  std::erase_if(overlapsBefore_, involves);
}

// ---- Queries and ignoring -------------------------------------------------------------------

// The closest hit so far of one ray, and what a candidate must pass to be looked at.
struct PhysicsWorld::RayProbe {
  btVector3 from, to;
  unsigned mask = 0;          // layers
  btScalar fraction = 1;      // of the closest hit so far; a hit must come strictly before
  btVector3 normal{0, 0, 0};  // world space
  const btCollisionObject* object = nullptr;
  int childIndex = -1;  // compound child hit, -1 for a single shape
};

void PhysicsWorld::ListRayBodies() {
  rayBodiesStale_ = false;
  rayBodiesLayerChanges_ = GameObject::layerChanges();
  rayBodiesLayers_ = 0;
  rayBodies_.clear();
  for (const Body* body : movers_) {
    const btRigidBody* rigid = body->rigid.get();
    const GameObject* owner = body->object.get();
    if (!rigid || !owner || body->children.empty()) continue;
    RayBody& listed = rayBodies_.emplace_back();
    listed.object = rigid;
    listed.layerBit = 1u << owner->layer();
    rayBodiesLayers_ |= listed.layerBit;
    rigid->getCollisionShape()->getAabb(rigid->getWorldTransform(), listed.low, listed.high);
  }
}

void PhysicsWorld::RebuildRayTargets() {
  rayTargetsDirty_ = false;
  rayTargets_->Clear();
  for (auto& body : bodies_) {
    if (body->rigid) continue;
    for (auto& part : body->parts) {
      const btCollisionObject* object = part->standalone.get();
      if (!object || part->trigger || !object->getBroadphaseHandle()) continue;
      const btBroadphaseProxy& proxy = *object->getBroadphaseHandle();
      rayTargets_->Add(object, proxy.m_aabbMin, proxy.m_aabbMax);
    }
  }
  rayTargets_->Build();
}

// Boxes, nearly all of a course, take the exact slab test; other shapes Bullet's own ray test.
// Callers have already found the ray crossing the object's bounds.
void PhysicsWorld::TestRay(const btCollisionObject& object, RayProbe& probe) {
  if (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return;
  const auto* body = static_cast<const Body*>(object.getUserPointer());
  const GameObject* owner = body ? body->object.get() : nullptr;
  if (!owner || ((1u << owner->layer()) & probe.mask) == 0) return;
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    shapes::BoxEntry entry;
    const auto& box = static_cast<const btBoxShape&>(*shape);
    if (!shapes::RayEntersBox(probe.from, probe.to, object.getWorldTransform(), box.getHalfExtentsWithMargin(),
                              &entry) ||
        !(entry.fraction < probe.fraction)) {
      return;
    }
    probe.fraction = entry.fraction;
    probe.normal = entry.normal;
    probe.object = &object;
    probe.childIndex = -1;
    return;
  }
  ChildRayCallback callback(probe.from, probe.to);
  callback.m_closestHitFraction = probe.fraction;
  const btTransform fromPose(btQuaternion::getIdentity(), probe.from);
  const btTransform toPose(btQuaternion::getIdentity(), probe.to);
  btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&object), shape,
                                  object.getWorldTransform(), callback);
  if (!callback.hasHit()) return;
  probe.fraction = callback.m_closestHitFraction;
  probe.normal = callback.m_hitNormalWorld.normalized();
  probe.object = &object;
  probe.childIndex = callback.childIndex;
}

void PhysicsWorld::TestRayBodies(RayProbe& probe) {
  btVector3 rayLow = probe.from, rayHigh = probe.from;
  rayLow.setMin(probe.to);
  rayHigh.setMax(probe.to);
  for (const RayBody& body : rayBodies_) {
    if ((body.layerBit & probe.mask) != 0 && shapes::BoxesOverlap(rayLow, rayHigh, body.low, body.high) &&
        shapes::SegmentCrossesAabb(probe.from, probe.to, body.low, body.high)) {
      TestRay(*body.object, probe);
    }
  }
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hit) {
  RebuildDirtyBodies();
  const float length = glm::length(direction);
  if (!(length > 1.0e-6f) || !std::isfinite(length) || !(maxDistance > 0.0f) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y) || !std::isfinite(origin.z)) {
    return false;
  }
  if (rayTargetsDirty_) RebuildRayTargets();
  if (bodyListsDirty_) ListBodies();
  const float reach = std::min(maxDistance, kLongestRay);
  RayProbe probe;
  probe.from = ToBullet(origin);
  probe.to = ToBullet(origin + direction / length * reach);
  probe.mask = static_cast<unsigned>(layerMask);
  rayTargets_->ForEachAlong(probe.from, probe.to, [&](const void* object) {
    TestRay(*static_cast<const btCollisionObject*>(object), probe);
  });
  // Bodies are few: each is tested against the ray's box, with its bounds where it is now. Most
  // rays start inside their own racer's body and leave its layer out, so the layer comes first.
  if (rayBodiesStale_ || rayBodiesLayerChanges_ != GameObject::layerChanges()) ListRayBodies();
  if ((rayBodiesLayers_ & probe.mask) != 0) TestRayBodies(probe);
  if (!probe.object) return false;
  if (hit) {
    const Part* part = PartOf(probe.object, probe.childIndex);
    hit->point = FromBullet(probe.from.lerp(probe.to, probe.fraction));
    hit->normal = FromBullet(probe.normal);
    hit->distance = probe.fraction * reach;
    hit->collider = part ? part->collider.get() : nullptr;
  }
  return true;
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
  const auto low = std::min(a.creationOrder(), b.creationOrder());
  const auto high = std::max(a.creationOrder(), b.creationOrder());
  return std::any_of(ignored_.begin(), ignored_.end(),
                     [&](const IgnoredPair& p) { return p.low == low && p.high == high; });
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  const auto low = std::min(a.creationOrder(), b.creationOrder());
  const auto high = std::max(a.creationOrder(), b.creationOrder());
  auto existing = std::find_if(ignored_.begin(), ignored_.end(),
                               [&](const IgnoredPair& p) { return p.low == low && p.high == high; });
  btCollisionObject* objectA = BulletObjectOf(a);
  btCollisionObject* objectB = BulletObjectOf(b);
  const bool bothBuilt = objectA && objectB && objectA != objectB;
  if (!ignore) {
    if (existing == ignored_.end()) return;
    ignored_.erase(existing);
    if (bothBuilt) {
      objectA->setIgnoreCollisionCheck(objectB, false);
      objectB->setIgnoreCollisionCheck(objectA, false);
    }
    return;
  }
  if (existing != ignored_.end()) return;
  ignored_.push_back({low, high, Ref<Collider>(a), Ref<Collider>(b)});
  auto pairOf = [&](const PairContact& p) { return p.low == low && p.high == high; };
  std::erase_if(contactsBefore_, pairOf);
  std::erase_if(overlapsBefore_, pairOf);
  if (!bothBuilt) return;
  if (objectA->checkCollideWithOverride(objectB)) objectA->setIgnoreCollisionCheck(objectB, true);
  if (objectB->checkCollideWithOverride(objectA)) objectB->setIgnoreCollisionCheck(objectA, true);
  // Dropping the pair drops its manifold too, so no contact from before keeps pushing.
  if (objectA->getBroadphaseHandle() && objectB->getBroadphaseHandle()) {
    broadphase_->getOverlappingPairCache()->removeOverlappingPair(objectA->getBroadphaseHandle(),
                                                                  objectB->getBroadphaseHandle(), dispatcher_.get());
  }
}

}  // namespace ll
