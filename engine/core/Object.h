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

// The table that turns ids into live objects, one per thread: a thread runs one game at a time,
// and its objects, their ids and the handles to them never leave it. (Per thread rather than per
// engine, so objects made with no engine, a bare scene in a test, have ids too, and an engine's
// objects still resolve while an engine made after it on the same thread runs.)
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
  // Slot 0 stays empty: it is the null id.
  struct Table {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeList;
    ~Table();
  };
  static Table& ThisThreadsTable();
  // This thread's table once it holds an object; a plain pointer, so every handle reads it
  // without a thread-local constructor check.
  static inline constinit thread_local Table* table_ = nullptr;
};

inline Object* ObjectRegistry::Resolve(ObjectId id) {
  const Table* table = table_;
  if (!table || id.index == 0 || id.index >= table->slots.size()) return nullptr;
  const Slot& slot = table->slots[id.index];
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
