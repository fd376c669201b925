#pragma once

// Invariants of our own code: a broken one is a bug here, never bad input (bad input gets a log
// line and a fallback). On in the developer and sanitizer builds, compiled out in release
// (NDEBUG), where the condition is not evaluated.
#ifdef NDEBUG
#define LL_ASSERT(condition, message) static_cast<void>(sizeof(static_cast<bool>(condition)))
#else
#define LL_ASSERT(condition, message) \
  (static_cast<bool>(condition) ? static_cast<void>(0) : ::ll::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif

namespace ll {
// Prints what broke and where, then aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace ll
