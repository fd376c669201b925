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
  static Object* Resolve(ObjectId id);  // inline below: every checked handle goes through it
  static std::size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  // Slot 0 stays empty: it is the null id. The table starts empty (constant-initialised, so it
  // exists before any object of any translation unit) and gets slot 0 with the first object.
  static std::vector<Slot> slots_;
  static std::vector<std::uint32_t>& freeList();
};

// Where the standard library's vector can be constant-initialised, the compiler proves it. libc++
// before 15 (the browser build's) has no constexpr constructor; no engine object exists before
// main, so the table's dynamic initialisation still comes first there.
#if defined(__cpp_lib_constexpr_vector)
inline constinit std::vector<ObjectRegistry::Slot> ObjectRegistry::slots_;
#else
inline std::vector<ObjectRegistry::Slot> ObjectRegistry::slots_;
#endif

inline Object* ObjectRegistry::Resolve(ObjectId id) {
  if (id.index == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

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
