#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ll {

// Info: what happened. Warning: odd input the game got past with a fallback (a damaged file or
// entry, a value out of range). Error: something failed and is missing or lost for it.
enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Where log lines go. The console sink is on by default; tests add a capture.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogLine& line) = 0;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  static void AddSink(LogSink& sink);
  static void RemoveSink(LogSink& sink);
  // The console (stderr) sink; quiet runs and tests switch it off.
  static void SetConsoleEnabled(bool enabled);
};

// Collects every line written while it lives; for tests.
class LogCapture final : public LogSink {
 public:
  LogCapture() { Log::AddSink(*this); }
  ~LogCapture() override { Log::RemoveSink(*this); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogLine& line) override { lines_.push_back(line); }
  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
};

}  // namespace ll
