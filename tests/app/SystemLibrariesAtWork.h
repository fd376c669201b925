#pragma once
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace ll::test {

// The system's GL driver, loaded for an offscreen window and unloaded after it, keeps a few
// allocations of its own that the leak checker would otherwise blame on the test: while one of
// these lives, allocations on this thread are not checked for leaks.
#if defined(__SANITIZE_ADDRESS__)
struct SystemLibrariesAtWork {
  SystemLibrariesAtWork() { __lsan_disable(); }
  ~SystemLibrariesAtWork() { __lsan_enable(); }
  SystemLibrariesAtWork(const SystemLibrariesAtWork&) = delete;
  SystemLibrariesAtWork& operator=(const SystemLibrariesAtWork&) = delete;
};
#else
struct SystemLibrariesAtWork {
  SystemLibrariesAtWork() {}
  ~SystemLibrariesAtWork() {}
  SystemLibrariesAtWork(const SystemLibrariesAtWork&) = delete;
  SystemLibrariesAtWork& operator=(const SystemLibrariesAtWork&) = delete;
};
#endif

}  // namespace ll::test
