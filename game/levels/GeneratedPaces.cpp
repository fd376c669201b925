/*
 * Holds one process-wide table of paces by build index and turns such tables into text and back.
 * MeasuredPace fills the table from the levels folder when none is held, UseMeasuredPaces puts
 * another in its place, and ForgetMeasuredPaces drops it so that the next lookup reads the file
 * again. These three share the table under one mutex; parsing and writing work only on what they
 * are passed.
 */
#include "game/levels/GeneratedPaces.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "game/levels/LevelLimits.h"
#include "game/levels/LevelLoader.h"

namespace ll::game {
namespace {

std::mutex tableMutex;
// No value means not read yet; an empty map means read with nothing found, so a missing file is
// not looked for again at every lookup.
std::optional<PaceTable> table;  // guarded by tableMutex

PaceTable ReadTableFile() {
  const std::filesystem::path directory = FindLevelsDirectory();
  if (directory.empty()) return {};
  std::string faults;
  PaceTable paces = ReadPaceTable(directory / kGeneratedPacesFile, faults);
  // Each fault ends in a newline, so the last one is cut off before the text is logged.
  if (!faults.empty()) Log::Warning(faults.substr(0, faults.size() - 1));
  return paces;
}

// Takes the next word off the front of `rest`, which shrinks past it; the result is empty once
// only blanks remain. '\r' counts as a blank, so Windows line endings do not stick to the last
// word.
std::string_view NextWord(std::string_view& rest) {
  const std::size_t start = rest.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return rest = {}, std::string_view{};
  rest.remove_prefix(start);
  const std::size_t end = std::min(rest.find_first_of(" \t\r"), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

}  // namespace

std::optional<float> MeasuredPace(int buildIndex) {
  std::lock_guard lock(tableMutex);
  if (!table) table = ReadTableFile();
  const auto found = table->find(buildIndex);
  if (found == table->end()) return std::nullopt;
  return found->second;
}

void UseMeasuredPaces(PaceTable paces) {
  std::lock_guard lock(tableMutex);
  table = std::move(paces);
}

void ForgetMeasuredPaces() {
  std::lock_guard lock(tableMutex);
  table.reset();
}

PaceTable ParsePaceTable(std::string_view text, std::string_view fileName, std::string& faults) {
  PaceTable paces;
  int lineNo = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view rest = text.substr(0, end);
    // A last line without a newline has `end` equal to the size; clamping keeps the cut in range
    // and leaves `text` empty, which ends the loop.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++lineNo;
    rest = rest.substr(0, std::min(rest.find('#'), rest.size()));
    const std::string_view indexWord = NextWord(rest);
    if (indexWord.empty()) continue;
    const std::string_view paceWord = NextWord(rest);
    const std::optional<int> readIndex = WholeNumber<int>(indexWord);
    const std::optional<float> readPace = FiniteNumber(paceWord);
    // A word that is no number becomes 0, which fails the range checks below: "14 fast" gives pace
    // 0, under the slowest allowed.
    const int index = readIndex.value_or(0);
    const float pace = readPace.value_or(0.0f);
    const bool sound = index > 0 && pace >= kSlowestRivalPace && pace <= kFastestRivalPace && NextWord(rest).empty();
    if (!sound || paces.count(index)) {
      char fault[160];
      if (sound) {
        std::snprintf(fault, sizeof fault, " line %d: build index %d named twice; the first pace holds\n", lineNo,
                      index);
      } else {
        std::snprintf(fault, sizeof fault, " line %d: not a build index and a pace from %g to %g; skipped\n", lineNo,
                      static_cast<double>(kSlowestRivalPace), static_cast<double>(kFastestRivalPace));
      }
      faults += std::string(fileName) + fault;
      continue;
    }
    paces[index] = pace;
  }
  return paces;
}

PaceTable ReadPaceTable(const std::filesystem::path& file, std::string& faults) {
  std::ifstream in(file);
  if (!in) return {};  // no measured paces: every generated field keeps the generator's pace
  std::ostringstream text;
  text << in.rdbuf();
  return ParsePaceTable(text.str(), file.string(), faults);
}

std::string WritePaceTable(const PaceTable& paces) {
  std::string text =
      "# The generated levels' field paces, measured by ledgeline-lay --pace-generated: build index, pace\n";
  char line[48];
  for (const auto& [index, pace] : paces) {
    // Three decimals are kept, so a pace of 0.9716 reads back as 0.972.
    std::snprintf(line, sizeof line, "%d %.3f\n", index, static_cast<double>(pace));
    text += line;
  }
  return text;
}

}  // namespace ll::game
