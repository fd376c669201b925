#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"

namespace ll::test {

// A fresh directory under the system's temp folder, removed with everything in it afterwards.
class TempDirectory {
 public:
  TempDirectory() {
    // `mkdtemp` replaces the X's in place, so the pattern has to be a modifiable string, and it
    // holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "ledgeline-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDirectory() {
    // The `error_code` overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Two copies would both remove the same folder.
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const char* name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline int LinesAt(LogLevel level, const LogCapture& log) {
  int count = 0;
  for (const LogLine& line : log.lines()) count += line.level == level ? 1 : 0;
  return count;
}
inline int ErrorLines(const LogCapture& log) { return LinesAt(LogLevel::Error, log); }
// A damaged file or entry that is read past says so with a warning.
inline int WarningLines(const LogCapture& log) { return LinesAt(LogLevel::Warning, log); }

inline std::string FirstLineAt(LogLevel level, const LogCapture& log) {
  for (const LogLine& line : log.lines()) {
    if (line.level == level) return line.text;
  }
  return {};
}
inline std::string FirstErrorLine(const LogCapture& log) { return FirstLineAt(LogLevel::Error, log); }

// A temp directory, a quiet console and a capture of every log line.
class PrefsFixture : public ::testing::Test {
 protected:
  PrefsFixture() { Log::SetConsoleEnabled(false); }
  ~PrefsFixture() override { Log::SetConsoleEnabled(true); }

  // Members of derived fixtures are destroyed before these, so stores held there close while the
  // folder and the capture still exist.
  TempDirectory dir;
  LogCapture log;
};

}  // namespace ll::test
