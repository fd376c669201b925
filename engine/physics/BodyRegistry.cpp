/*
 * Turns the colliders and rigidbodies of game objects into Bullet objects and keeps both sides in
 * step. Adding a component edits its body's lists and marks the body; removing one also takes the
 * body out of Bullet at once. A later rebuild makes one shape per collider, joins the solid ones
 * into a rigid body if there is a Rigidbody, gives the others objects of their own, then places
 * them and applies the ignored pairs. Bullet holds raw pointers to these objects, so they leave
 * the world before they are freed. Changes are reported through flags in the shared BodyChanges.
 */
#include "engine/physics/BodyRegistry.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace ll {

namespace {

// Broadphase groups: static things only meet moving ones, never each other (the broad phase files
// such resting pieces in its index).
constexpr int kGroupMoving = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kMaskMoving = btBroadphaseProxy::AllFilter;
// Bullet's filter pairs two things only when each one's group is in the other's mask, so leaving
// the static bit out here is enough, although moving things accept every group.
constexpr int kMaskStatic = kGroupMoving;
// units; rounds a trigger box's edges by less than half a millimetre.
constexpr float kTriggerBoxMargin = 0.001f;

// Generation in the high half, index in the low: generation 2 with index 5 gives 0x200000005. Ids
// that share an index but differ in generation get different keys.
std::uint64_t KeyOf(ObjectId id) { return (std::uint64_t{id.generation} << 32) | id.index; }

// NaN counts as equal to NaN here, so a mass of NaN is applied and logged once instead of on every
// call.
bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Bitwise, so a description holding a NaN still equals itself and is rebuilt (and logged) once.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && std::memcmp(&a.center, &b.center, sizeof a.center) == 0 &&
         std::memcmp(&a.size, &b.size, sizeof a.size) == 0 && std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0 &&
         std::memcmp(&a.height, &b.height, sizeof a.height) == 0 && a.direction == b.direction;
}

// Zero passes; negative values, infinities and NaN do not.
bool IsUsableLength(float value) { return std::isfinite(value) && value >= 0.0f; }

// A static, so the references taken in the contact callback stay valid after the call.
const PhysicMaterial& DefaultMaterial() {
  static const PhysicMaterial material;
  return material;
}

// Bullet mixes surfaces by multiplying; the game's materials choose their own rule per pair.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                      const btCollisionObjectWrapper* wrap1, int, int index1) {
  // The index matters for a compound, where one Bullet object stands for several colliders, each
  // with its own material.
  const BodyShape* shape0 = ShapeOf(wrap0->getCollisionObject(), index0);
  const BodyShape* shape1 = ShapeOf(wrap1->getCollisionObject(), index1);
  const PhysicMaterial& m0 = shape0 && shape0->material ? *shape0->material : DefaultMaterial();
  const PhysicMaterial& m1 = shape1 && shape1->material ? *shape1->material : DefaultMaterial();
  // Bullet keeps one friction value per contact point, so the dynamic one serves at rest too. It
  // has no upper bound, while restitution stays within 0 and 1 so that a bounce cannot add speed.
  point.m_combinedFriction = std::max(
      0.0f, PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction, m1.frictionCombine));
  point.m_combinedRestitution =
      std::clamp(PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine), 0.0f, 1.0f);
  return true;
}

// Builds the shape around its own origin with the scale already in its dimensions; the collider's
// centre is left to the caller. Unusable values are logged and replaced, so the result is never
// null.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& wanted, bool trigger, Vector3 lossyScale,
                                            const std::string& owner) {
  // A mirrored object has a negative scale, but lengths must stay positive.
  const Vector3 scale = glm::abs(lossyScale);
  if (wanted.kind == ColliderShape::Kind::Box) {
    Vector3 size = wanted.size;
    if (!IsUsableLength(size.x) || !IsUsableLength(size.y) || !IsUsableLength(size.z)) {
      Log::Error("BoxCollider on '" + owner + "' has the size " + Describe(size) + "; using (1, 1, 1)");
      size = Vector3(1.0f);
    }
    // Bullet takes half extents: a size of 2 at scale 3 gives 2 * 3 * 0.5 = 3.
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
    // Both are replaced even if only one is bad, so the pair always fits together.
    radius = 0.5f;
    height = 2.0f;
  }
  // A capsule stays round, so the larger of the two scales across its axis counts. For axis 1
  // these are components 2 and 0; scales of 1 and 3 there triple the radius.
  const float radialScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float r = radius * radialScale;
  // The collider's height includes both caps, Bullet's only the part between their centres. Radius
  // 0.5 and height 2 leave 2 - 1 = 1; a height below the diameter leaves 0, which is a sphere.
  const float cylinder = std::max(0.0f, height * scale[axis] - 2.0f * r);
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default: return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

}  // namespace

// The callback is a Bullet global, not a setting of this world. Bullet calls it only for contacts
// where an object carries CF_CUSTOM_MATERIAL_CALLBACK, which is why both build methods set that
// flag. The world and the changes are kept by reference and must outlive the registry.
BodyRegistry::BodyRegistry(btDiscreteDynamicsWorld& world, BodyChanges& changes) : world_(world), changes_(changes) {
  gContactAddedCallback = CombineMaterials;
}

// Runs while the lookup map and the ignore list that Teardown reads still exist.
BodyRegistry::~BodyRegistry() {
  for (auto& body : bodies_) Teardown(*body);
}

// ---- Registration ---------------------------------------------------------------------------

PhysicsBody& BodyRegistry::BodyFor(GameObject& object) {
  // One body per object: a second collider or a Rigidbody joins the body the first component made.
  if (PhysicsBody* found = FindBody(object)) return *found;
  auto body = std::make_unique<PhysicsBody>();
  body->object = object;
  body->key = KeyOf(object.id());
  // Taken before the move below, which empties `body`. The body itself stays at its heap address
  // when the vector grows, so the map and Bullet's user pointers can refer to it.
  PhysicsBody& ref = *body;
  bodyByObject_.emplace(ref.key, &ref);
  bodies_.push_back(std::move(body));
  return ref;
}

PhysicsBody* BodyRegistry::FindBody(const GameObject& object) {
  auto it = bodyByObject_.find(KeyOf(object.id()));
  return it == bodyByObject_.end() ? nullptr : it->second;
}

// Two flags: the body's says what to rebuild, the registry's lets RebuildDirtyBodies return
// without walking the list when nothing is marked.
void BodyRegistry::MarkDirty(PhysicsBody& body) {
  body.dirty = true;
  layoutDirty_ = true;
}

// Adding the same collider twice lists it once, but still marks the body.
void BodyRegistry::AddCollider(Collider& collider) {
  PhysicsBody& body = BodyFor(collider.gameObject());
  if (std::find(body.colliders.begin(), body.colliders.end(), Ref<Collider>(collider)) == body.colliders.end()) {
    body.colliders.emplace_back(collider);
  }
  MarkDirty(body);
}

bool BodyRegistry::RemoveCollider(Collider& collider) {
  PhysicsBody* body = FindBody(collider.gameObject());
  if (!body) return false;
  std::erase(body->colliders, Ref<Collider>(collider));
  // A disabled collider keeps its ignore list for when it comes back; a destroyed one never does.
  if (collider.isDestroyRequested()) {
    std::erase_if(ignored_, [&](const IgnoredPair& p) {
      return p.low == collider.creationOrder() || p.high == collider.creationOrder();
    });
  }
  // Taken out of Bullet at once so that a ray cast right after no longer finds it.
  Teardown(*body);
  // The teardown also took out the object's other colliders; the mark brings them back at the next
  // rebuild.
  MarkDirty(*body);
  return true;
}

void BodyRegistry::AddRigidbody(Rigidbody& rigidbody) {
  PhysicsBody& body = BodyFor(rigidbody.gameObject());
  if (body.rigidbody && body.rigidbody.get() != &rigidbody) {
    Log::Error("'" + rigidbody.gameObject().name() + "' has a second Rigidbody; the first one moves it");
    return;
  }
  body.rigidbody = rigidbody;
  MarkDirty(body);
}

// Does nothing for a second Rigidbody that AddRigidbody turned away, so the first keeps its body.
// After a real removal the next rebuild makes the solid colliders static objects.
void BodyRegistry::RemoveRigidbody(Rigidbody& rigidbody) {
  PhysicsBody* body = FindBody(rigidbody.gameObject());
  if (!body || body->rigidbody.get() != &rigidbody) return;
  body->rigidbody.reset();
  Teardown(*body);
  MarkDirty(*body);
}

// ---- Building Bullet objects ----------------------------------------------------------------

void BodyRegistry::RebuildMarkedBodies() {
  layoutDirty_ = false;
  changes_.bodyLists = true;
  for (auto& body : bodies_) {
    if (body->dirty) Rebuild(*body);
  }
  // Comes after the rebuilds, because they prune dead collider references and can leave a body
  // empty. The map entry goes too, since it points at the body about to be freed.
  std::erase_if(bodies_, [&](const std::unique_ptr<PhysicsBody>& body) {
    const bool empty = body->colliders.empty() && !body->rigidbody;
    if (empty) bodyByObject_.erase(body->key);
    return empty;
  });
}

// Replaces everything Bullet holds for one body. The order matters: shapes come first because the
// rigid body points at them, the rigid body before the carried triggers because they exchange
// ignore entries with it, and the ignored pairs last because they need the finished objects.
void BodyRegistry::Rebuild(PhysicsBody& body) {
  Teardown(body);
  body.dirty = false;
  std::erase_if(body.colliders, [](const Ref<Collider>& c) { return !c; });
  GameObject* object = body.object.get();
  // With no object or no components left, the body stays torn down.
  if (!object || (body.colliders.empty() && !body.rigidbody)) return;

  // Kept so that SyncTransforms can tell a change of scale, which the shapes have built in, from a
  // mere move.
  body.scale = object->transform().lossyScale();
  for (const Ref<Collider>& ref : body.colliders) {
    Collider& collider = *ref;
    auto shape = std::make_unique<BodyShape>();
    shape->body = &body;
    shape->collider = collider;
    shape->order = collider.creationOrder();
    // A copy of the description as built, which NeedsRebuild later compares with the collider's
    // current one.
    shape->shape = collider.shape();
    shape->trigger = collider.isTrigger;
    shape->material = collider.sharedMaterial;
    shape->bulletShape = MakeShape(shape->shape, shape->trigger, body.scale, object->name());
    // Unlike the size, the centre keeps the sign of the scale: a centre at x = 1 under a scale of
    // -2 lands at x = -2, on the mirrored side.
    shape->offset = shape->shape.center * body.scale;
    body.shapes.push_back(std::move(shape));
  }

  Rigidbody* rigidbody = body.rigidbody.get();
  if (rigidbody) BuildRigid(body, *rigidbody);
  for (auto& shape : body.shapes) {
    // With a Rigidbody the solids already live in the rigid body, so two solids and a trigger make
    // one rigid body and one separate object. Without one, every collider gets its own object.
    if (shape->trigger || !rigidbody) BuildStandalone(body, *shape, rigidbody != nullptr);
  }
  PlaceAtTransform(body);
  ApplyIgnores(body, true);
}

// Makes the single btRigidBody that carries all solid colliders of the object; triggers are left
// to BuildStandalone.
void BodyRegistry::BuildRigid(PhysicsBody& body, Rigidbody& rigidbody) {
  std::vector<BodyShape*> solids;
  for (auto& shape : body.shapes) {
    if (!shape->trigger) solids.push_back(shape.get());
  }
  body.rigidOffset = Vector3(0.0f);
  const btCollisionShape* shape = nullptr;
  if (solids.empty()) {
    // A rigid body needs some shape even when the object has no solid collider.
    body.rigidShape = std::make_unique<btEmptyShape>();
  } else if (solids.size() == 1) {
    // One collider (every racer): its own shape, shifted to its centre. Bullet's compound
    // wrapper would cost a heap allocation and an extra pass on every contact, every step.
    shape = solids.front()->bulletShape.get();
    // Bullet's body origin is now the collider's centre, so PlaceAtTransform has to add this
    // offset. In a compound it stays zero and each child carries its own.
    body.rigidOffset = solids.front()->offset;
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    for (BodyShape* solid : solids) {
      btTransform local = btTransform::getIdentity();
      local.setOrigin(ToBullet(solid->offset));
      // The compound only points at the child shapes; body.shapes keeps owning them.
      compound->addChildShape(local, solid->bulletShape.get());
    }
    body.rigidShape = std::move(compound);
  }
  // In the order the compound got them, so a child index from Bullet is also an index here.
  body.children = std::move(solids);
  body.builtKinematic = rigidbody.isKinematic;

  if (!shape) shape = body.rigidShape.get();
  // No motion state is given, so poses are set directly on the body. The mass of 0 is a
  // placeholder that ApplyRigidSettings replaces for a body that is not kinematic.
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, const_cast<btCollisionShape*>(shape),
                                                btVector3(0, 0, 0));
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = 0.0f;
  body.rigid = std::make_unique<btRigidBody>(info);
  changes_.bodyLists = true;
  int flags = body.rigid->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (body.builtKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.rigid->setCollisionFlags(flags);
  // The game has few bodies and many of them hover in wall runs; sleeping would only surprise.
  body.rigid->setActivationState(DISABLE_DEACTIVATION);
  body.rigid->setUserPointer(&body);
  // No single collider belongs to this object; standalone objects store their place in body.shapes
  // instead.
  body.rigid->setUserIndex(-1);
  // Mass first: Bullet files a body added with no mass among the static ones for good.
  body.settingsApplied = false;
  ApplyRigidSettings(body, rigidbody);
  // Without solids the mask is 0, so the body moves but meets nothing.
  world_.addRigidBody(body.rigid.get(), kGroupMoving, body.children.empty() ? 0 : kMaskMoving);
}

// Gives one collider a Bullet object of its own: kinematic and in the moving group when a
// Rigidbody carries it, static otherwise.
void BodyRegistry::BuildStandalone(PhysicsBody& body, BodyShape& shape, bool attached) {
  shape.standalone = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *shape.standalone;
  object.setCollisionShape(shape.bulletShape.get());
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Overlaps are still detected, but nothing is pushed.
  if (shape.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= attached ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object.setCollisionFlags(flags);
  // Static things are asleep for Bullet, so it never refreshes their bounds on its own; moving
  // ones stay awake for the same reason as the bodies.
  object.setActivationState(attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  object.setUserPointer(&body);
  const auto index =
      std::find_if(body.shapes.begin(), body.shapes.end(), [&](const auto& s) { return s.get() == &shape; });
  // Valid as long as body.shapes keeps its order, which changes only when everything is torn down
  // and rebuilt.
  object.setUserIndex(static_cast<int>(index - body.shapes.begin()));
  world_.addCollisionObject(&object, attached ? kGroupMoving : kGroupStatic, attached ? kMaskMoving : kMaskStatic);
  if (!attached) changes_.staticSolids = true;
  if (attached && body.rigid) {
    // A carried trigger moves with its own body and could overlap it all the time, so the two
    // ignore each other.
    object.setIgnoreCollisionCheck(body.rigid.get(), true);
    body.rigid->setIgnoreCollisionCheck(&object, true);
  }
}

// Passes on only the settings that differ from those last applied. Needs body.rigid to be built.
void BodyRegistry::ApplyRigidSettings(PhysicsBody& body, Rigidbody& rigidbody) {
  btRigidBody& rigid = *body.rigid;
  // A new btRigidBody has none of the settings yet, even where the remembered values match, so the
  // first call applies them all.
  const bool first = !body.settingsApplied;
  body.settingsApplied = true;
  // A kinematic body keeps its mass of 0, as it is moved by its transform and not by forces.
  if (!body.builtKinematic && (first || !SameFloat(rigidbody.mass, body.appliedMass))) {
    // Remembers the value as set, not the corrected one, so a bad mass is logged once and not
    // again until it changes.
    body.appliedMass = rigidbody.mass;
    const float mass = rigidbody.safeMass();
    if (mass != rigidbody.mass) {
      Log::Error("Rigidbody on '" + rigidbody.gameObject().name() + "' has the mass " + std::to_string(rigidbody.mass) +
                 "; using 1 kg");
    }
    btVector3 inertia(0, 0, 0);
    // With no solids the inertia stays zero, which Bullet takes as a body that no torque can turn.
    if (!body.children.empty()) rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rigid.setMassProps(mass, inertia);
    // setMassProps changes only the local inertia; this brings the world-space one up to date.
    rigid.updateInertiaTensor();
  }
  if (first || rigidbody.useGravity != body.appliedGravity) {
    body.appliedGravity = rigidbody.useGravity;
    if (rigidbody.useGravity) {
      rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      // Turning gravity off left zero on the body, so the world's value has to be put back.
      rigid.setGravity(world_.getGravity());
    } else {
      // Without the flag Bullet would give the body the world's gravity again when it is added to
      // the world.
      rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rigid.setGravity(btVector3(0, 0, 0));
    }
  }
  if (first || rigidbody.constraints != body.appliedConstraints) {
    body.appliedConstraints = rigidbody.constraints;
    // A factor of 0 cancels motion on that axis: freezing position X alone gives the linear factor
    // (0, 1, 1).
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
    // Set as well as cleared, so a body whose rotation is freed again gets the term back. Only a
    // full freeze clears it; one frozen axis does not.
    rigid.setFlags(turnFrozen ? rigid.getFlags() & ~gyroscopic : rigid.getFlags() | gyroscopic);
  }
}

// Takes the body's objects out of the world and frees them, but keeps its component lists for the
// next rebuild. Calling it again with nothing built changes nothing.
void BodyRegistry::Teardown(PhysicsBody& body) {
  if (body.rigid) changes_.bodyLists = true;
  // Partners in other bodies hold raw pointers to these objects in their ignore lists, so the
  // entries go while both sides still exist.
  ApplyIgnores(body, false);
  for (auto& shape : body.shapes) {
    if (!shape->standalone) continue;
    world_.removeCollisionObject(shape->standalone.get());
    if (!body.rigid) changes_.staticSolids = true;
  }
  if (body.rigid) world_.removeRigidBody(body.rigid.get());
  // The rigid body goes before the shapes it points at.
  body.rigid.reset();
  body.rigidShape.reset();
  body.children.clear();
  body.shapes.clear();
}

// Finds the Bullet object standing for a collider. Solids under one Rigidbody share the rigid
// body, so two colliders can give the same answer. Null until the collider has been built.
btCollisionObject* BodyRegistry::BulletObjectOf(const Collider& collider) {
  PhysicsBody* body = FindBody(collider.gameObject());
  if (!body) return nullptr;
  for (auto& shape : body->shapes) {
    if (shape->order != collider.creationOrder()) continue;
    if (shape->standalone) return shape->standalone.get();
    return body->rigid.get();
  }
  return nullptr;
}

// Enters this body's ignored pairs in Bullet, or takes them out, without touching the stored list.
void BodyRegistry::ApplyIgnores(PhysicsBody& body, bool ignore) {
  for (const IgnoredPair& pair : ignored_) {
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    if (!a || !b) continue;
    if (&a->gameObject() != body.object.get() && &b->gameObject() != body.object.get()) continue;
    btCollisionObject* objectA = BulletObjectOf(*a);
    btCollisionObject* objectB = BulletObjectOf(*b);
    // A partner that is not built yet is skipped; its own rebuild applies the pair. Two solids of
    // one rigid body cannot collide, so they need no entry.
    if (!objectA || !objectB || objectA == objectB) continue;
    // Bullet keeps a plain list and allows duplicates; keep exactly one entry per side.
    if (objectA->checkCollideWithOverride(objectB) == ignore) objectA->setIgnoreCollisionCheck(objectB, ignore);
    // The check answers false once an entry exists. It therefore equals `ignore` just when there
    // is an entry still to add, or one still to remove.
    if (objectB->checkCollideWithOverride(objectA) == ignore) objectB->setIgnoreCollisionCheck(objectA, ignore);
  }
}

// Moves the body's Bullet objects to the object's position and rotation, which requires the object
// to be alive. Scale is not applied here, as the shapes already contain it.
void BodyRegistry::PlaceAtTransform(PhysicsBody& body, bool refreshBounds) {
  const Transform& transform = body.object->transform();
  const btTransform pose(ToBullet(transform.rotation()), ToBullet(transform.position()));
  // Bodies and what they carry stay awake, so Bullet refreshes their bounds at the step's start.
  if (body.rigid) {
    const btTransform rigidPose = Shifted(pose, body.rigidOffset);
    body.rigid->setWorldTransform(rigidPose);
    // Bullet works out a kinematic body's velocity from the gap between this pose and the world
    // pose. Setting both leaves no gap, so a jump is not read as speed.
    body.rigid->setInterpolationWorldTransform(rigidPose);
    if (refreshBounds) world_.updateSingleAabb(body.rigid.get());
    changes_.bodyPoses = true;
  }
  for (auto& shape : body.shapes) {
    if (!shape->standalone) continue;
    shape->standalone->setWorldTransform(Shifted(pose, shape->offset));
    // Static objects sleep and would keep their old bounds, so theirs are refreshed whatever the
    // caller asked.
    if (refreshBounds || !body.rigid) world_.updateSingleAabb(shape->standalone.get());
  }
  if (!body.rigid && !body.shapes.empty()) changes_.staticSolids = true;
  // Lets SyncTransforms skip the body until its transform changes again.
  body.syncedVersion = transform.version();
}

bool BodyRegistry::NeedsRebuild(PhysicsBody& body) {
  if (body.dirty) return true;
  for (auto& shape : body.shapes) {
    const Collider* collider = shape->collider.get();
    if (!collider) return true;
    if (collider->isTrigger != shape->trigger || !SameShape(collider->shape(), shape->shape)) return true;
    // CombineMaterials reads the material from the shape at each new contact, so swapping it here
    // is enough.
    if (shape->material != collider->sharedMaterial) shape->material = collider->sharedMaterial;
  }
  const Rigidbody* rigidbody = body.rigidbody.get();
  return rigidbody && body.rigid && rigidbody->isKinematic != body.builtKinematic;
}

// Rebuilds the marked bodies first, then looks for changes that nobody announced: edited
// colliders, a switched kinematic flag, a moved or rescaled object.
void BodyRegistry::SyncTransforms() {
  RebuildDirtyBodies();
  for (auto& body : bodies_) {
    if (NeedsRebuild(*body)) Rebuild(*body);
    const GameObject* object = body->object.get();
    // A body rebuilt just above has already stored the current version and stops here, so it is
    // not placed twice.
    if (!object || object->transform().version() == body->syncedVersion) continue;
    if (object->transform().lossyScale() != body->scale) {
      Rebuild(*body);
    } else {
      PlaceAtTransform(*body);
    }
  }
}

// ---- Ignored pairs --------------------------------------------------------------------------

bool BodyRegistry::IsIgnoringCollision(const Collider& a, const Collider& b) const {
  // Sorting makes the order of the arguments irrelevant: creation orders 7 and 3 are looked up as
  // low 3, high 7, either way round.
  const auto low = std::min(a.creationOrder(), b.creationOrder());
  const auto high = std::max(a.creationOrder(), b.creationOrder());
  return std::any_of(ignored_.begin(), ignored_.end(),
                     [&](const IgnoredPair& p) { return p.low == low && p.high == high; });
}

// Records the pair or forgets it, and updates Bullet at once if both sides are built. Only a newly
// ignored pair returns true; a repeat, a removal or a collider paired with itself returns false.
bool BodyRegistry::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return false;
  const auto low = std::min(a.creationOrder(), b.creationOrder());
  const auto high = std::max(a.creationOrder(), b.creationOrder());
  auto existing = std::find_if(ignored_.begin(), ignored_.end(),
                               [&](const IgnoredPair& p) { return p.low == low && p.high == high; });
  btCollisionObject* objectA = BulletObjectOf(a);
  btCollisionObject* objectB = BulletObjectOf(b);
  const bool bothBuilt = objectA && objectB && objectA != objectB;
  if (!ignore) {
    if (existing == ignored_.end()) return false;
    ignored_.erase(existing);
    if (bothBuilt) {
      objectA->setIgnoreCollisionCheck(objectB, false);
      objectB->setIgnoreCollisionCheck(objectA, false);
    }
    return false;
  }
  if (existing != ignored_.end()) return false;
  ignored_.push_back({low, high, Ref<Collider>(a), Ref<Collider>(b)});
  // The stored pair is enough for now; ApplyIgnores enters it when the missing side is built.
  if (!bothBuilt) return true;
  // Another pair of colliders on the same two bodies may already have made the entry, so it is
  // checked first.
  if (objectA->checkCollideWithOverride(objectB)) objectA->setIgnoreCollisionCheck(objectB, true);
  if (objectB->checkCollideWithOverride(objectA)) objectB->setIgnoreCollisionCheck(objectA, true);
  // Dropping the pair drops its manifold too, so no contact from before keeps pushing.
  if (objectA->getBroadphaseHandle() && objectB->getBroadphaseHandle()) {
    world_.getBroadphase()->getOverlappingPairCache()->removeOverlappingPair(
        objectA->getBroadphaseHandle(), objectB->getBroadphaseHandle(), world_.getDispatcher());
  }
  return true;
}

}  // namespace ll
