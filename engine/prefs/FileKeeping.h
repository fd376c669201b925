#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ll {

// The small file habits the game's own files share: a damaged file moves aside under a free name
// beside it and is never deleted, and a whole file is replaced in one step a crash cannot tear.

// `file` with `suffix` after its name: "progress.sqlite" + "-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

// A name beside `file` that nothing holds yet, "<file>.damaged-<UTC stamp>", with -2, -3... for
// two in one second; neither it nor it with any of `companions` after it may exist.
std::filesystem::path FreeDamagedName(const std::filesystem::path& file,
                                      std::initializer_list<std::string_view> companions = {});

// Asks the disk to keep the folder's entries (a rename, a new file) as they are now.
void SyncDirectory(const std::filesystem::path& directory);

// Writes `bytes` to a new file beside `file`, syncs it and renames it over `file`, so the file
// holds either what it held or all of `bytes`, whenever the game or the machine stops. False with
// the reason in `error` when the folder took none of it; nothing stray is left behind.
bool ReplaceFileWhole(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace ll
