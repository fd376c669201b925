/*
 * Gives each object an id on construction and takes it back on destruction, through a slot table
 * of the current thread. Freed slots are reused, and the generation tells the old holder from the
 * new one. Destroy only requests: at once, or through the engine by id after a delay.
 */
#include "engine/core/Object.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"

namespace ll {

ObjectRegistry::Table::~Table() {
  // The thread is ending: handles read as null from here on.
  if (table_ == this) table_ = nullptr;
}

ObjectRegistry::Table& ObjectRegistry::ThisThreadsTable() {
  thread_local Table table;
  table_ = &table;
  return table;
}

ObjectId ObjectRegistry::Register(Object* object) {
  Table& t = table_ ? *table_ : ThisThreadsTable();
  auto& table = t.slots;
  auto& free = t.freeList;
  if (table.empty()) table.push_back({});  // slot 0, the null id
  std::uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.size());
    table.push_back({});
  }
  LL_ASSERT(!table[index].object, "a slot on the free list still holds an object");
  table[index].object = object;
  return {index, table[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  // An object that dies after its thread's table has no slot left to give back.
  if (!table_) return;
  auto& table = table_->slots;
  if (id.index == 0 || id.index >= table.size()) return;
  Slot& slot = table[id.index];
  // Only an object's own destructor unregisters it, once: its slot must still be its own.
  LL_ASSERT(slot.generation == id.generation && slot.object, "an object left the registry twice");
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  // With slot 5 at generation 1, the next holder gets {5, 2}, and an old id {5, 1} no longer
  // matches.
  ++slot.generation;
  table_->freeList.push_back(id.index);
}

std::size_t ObjectRegistry::LiveCount() {
  if (!table_ || table_->slots.empty()) return 0;
  // Four slots with one on the free list: 4 - 1 for the null slot - 1 = 2 live objects.
  return table_->slots.size() - 1 - table_->freeList.size();
}

Object::Object() : id_(ObjectRegistry::Register(this)) {}

Object::~Object() { ObjectRegistry::Unregister(id_); }

void Object::Destroy(Object& object) { object.RequestDestroy(); }

void Object::Destroy(Object& object, float seconds) {
  if (seconds <= 0.0f) {
    object.RequestDestroy();
    return;
  }
  Engine::Current().ScheduleDestroy(object.id(), seconds);
}

}  // namespace ll
