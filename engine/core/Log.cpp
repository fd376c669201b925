#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace ll {
namespace {

struct LogState {
  std::vector<LogSink*> sinks;
  bool console = true;
};

LogState& state() {
  static LogState s;
  return s;
}

void Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  if (state().console) {
    std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", line.text.c_str());
  }
  // A sink may remove itself while writing; walk a copy.
  auto sinks = state().sinks;
  for (LogSink* sink : sinks) sink->Write(line);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::AddSink(LogSink& sink) { state().sinks.push_back(&sink); }

void Log::RemoveSink(LogSink& sink) { std::erase(state().sinks, &sink); }

void Log::SetConsoleEnabled(bool enabled) { state().console = enabled; }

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
