#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ll {

// Why a store's writes are not being kept.
enum class SaveTrouble {
  None,
  DiskFull,     // the disk has no room for the file to grow
  ReadOnly,     // the file or its folder cannot be written; what it held is read
  Unavailable,  // no file can be kept (no data folder, a lock held elsewhere, a failing disk)
};

// A persistent record of named entries, each an integer or a string. Keys are case-sensitive
// and never removed. A store reports no failures to its caller: it keeps every write it can
// and logs what it cannot.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  // Whether an entry of that name exists, whatever its type.
  virtual bool HasKey(std::string_view key) const = 0;
  // The integer under the key; empty when absent or when the entry holds a string.
  virtual std::optional<std::int32_t> GetInt(std::string_view key) const = 0;
  // The string under the key; empty when absent or when the entry holds an integer.
  virtual std::optional<std::string> GetString(std::string_view key) const = 0;
  // Creates or overwrites the entry, whatever type it held before.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  // Whether writes are being kept right now, and if not, why. A store whose writes fail keeps the
  // values readable in memory and tries again with every write and every Settle.
  virtual SaveTrouble Trouble() const { return SaveTrouble::None; }
  // A trouble that nobody has been told about yet, handed out once; it is handed out again only
  // after the writes were kept in between. The interface polls it to tell the player.
  std::optional<SaveTrouble> TakeNewTrouble();
  // Tries again what the store holds back and tidies its file. Called at quiet moments (a count
  // that ended, a scene change), never in the middle of a burst of writes.
  virtual void Settle() {}
  // What the store's file holds under the key, read back from it: a value a refused write keeps
  // in memory does not count. A store without a file answers as GetInt and GetString.
  // How many commits have reached the store's file so far: whoever copies the file somewhere
  // else (the browser build copies it into the browser's own storage) copies it again when this
  // moves. A store without a file keeps none.
  virtual std::uint64_t KeptWrites() const { return 0; }
  virtual std::optional<std::int32_t> ReadBackInt(std::string_view key) const { return GetInt(key); }
  virtual std::optional<std::string> ReadBackString(std::string_view key) const { return GetString(key); }

 private:
  SaveTrouble announced_ = SaveTrouble::None;
};

}  // namespace ll
