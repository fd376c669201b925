#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ll::game {

// The pace of each generated level's field, measured by racing the expert over the course
// (`ledgeline-lay --pace-generated`). The dice lay some courses far kinder to the field than
// others; measured paces give every generated level the same close race with a good player.
// Build indices the table leaves out keep the generator's own pace.
inline constexpr const char* kGeneratedPacesFile = "generated-paces.txt";

using PaceTable = std::map<int, float>;  // build index → share of the curve's pace

// The measured pace of `buildIndex`, from the table in the levels folder (read at the first call)
// or from the table this process was given instead.
std::optional<float> MeasuredPace(int buildIndex);
// From now on this process races generated levels at `paces`: the measuring races use it.
void UseMeasuredPaces(PaceTable paces);
// Back to the table in the levels folder, read again at the next call of MeasuredPace.
void ForgetMeasuredPaces();

// Lines of "build-index pace", '#' starting a comment. A line that is not one of them, or one
// outside the limits a level file keeps to, is left out; `faults` gets one line for each.
PaceTable ParsePaceTable(std::string_view text, std::string_view fileName, std::string& faults);
std::string WritePaceTable(const PaceTable& paces);
// The table in `file`, read as ParsePaceTable reads it; empty when there is no such file.
PaceTable ReadPaceTable(const std::filesystem::path& file, std::string& faults);

}  // namespace ll::game
