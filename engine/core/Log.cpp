#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace ll {
namespace {

// One log for the process, whichever thread writes: engines on two threads, a store's sync
// thread. Lines go out whole and one at a time; a sink may log or remove itself while it writes,
// hence the recursive lock.
struct LogState {
  std::recursive_mutex mutex;
  std::vector<LogSink*> sinks;
  bool console = true;
};

// Built on first use, so logging also works while other static objects are being constructed.
LogState& state() {
  static LogState s;
  return s;
}

const char* Marker(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info]";
    case LogLevel::Warning: return "[warning]";
    case LogLevel::Error: return "[error]";
  }
  return "[error]";
}

void Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.console) {
    std::fprintf(stderr, "%s %s\n", Marker(level), line.text.c_str());
  }
  // A sink may remove itself while writing; walk a copy.
  auto sinks = s.sinks;
  for (LogSink* sink : sinks) sink->Write(line);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::AddSink(LogSink& sink) {
  std::lock_guard lock(state().mutex);
  state().sinks.push_back(&sink);
}

void Log::RemoveSink(LogSink& sink) {
  std::lock_guard lock(state().mutex);
  std::erase(state().sinks, &sink);
}

void Log::SetConsoleEnabled(bool enabled) {
  std::lock_guard lock(state().mutex);
  state().console = enabled;
}

// Matches the whole line, not a part of it.
bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace ll
