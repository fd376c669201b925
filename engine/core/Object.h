#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ll {

// Identity of an engine object: a slot index and the generation of that slot. Index 0 is
// null. A slot gets a new generation when its object dies, so stale ids resolve to nothing.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

// The table that turns ids into live objects. Main thread only, like the rest of the engine.
class ObjectRegistry {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Resolve(ObjectId id) {
    if (id.index == 0 || id.index >= slots().size()) return nullptr;
    const Slot& slot = slots()[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static std::size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  static std::vector<Slot>& slots();
  static std::vector<std::uint32_t>& freeList();
};

// Base of everything a scene owns (game objects and components). Not copyable: identity matters.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Marks the object for destruction at the end of the current frame.
  static void Destroy(Object& object);
  // Same, but after `seconds` of game time.
  static void Destroy(Object& object, float seconds);

  bool isDestroyRequested() const { return destroyRequested_; }

 protected:
  virtual void RequestDestroy() = 0;
  bool destroyRequested_ = false;

 private:
  ObjectId id_;
  std::string name_;
};

}  // namespace ll
