/*
 * Reads a level's JSON text into a LevelDescription, writes one back out as text, and finds the
 * folder the level files live in. Loading goes from LoadLevelFile to ParseLevel, which parses the
 * whole document and hands its root to ReadLevel; the Read functions below that pull out typed,
 * range-checked values through Reader. The first bad field throws a LevelError, which ParseLevel
 * turns into a one-line error, so callers get either a complete level or a message. ReadLevel must
 * read the platforms before the checkpoints, whose indices are checked against them. WriteLevel
 * builds an order-keeping document and Layout turns it into text.
 */
#include "game/levels/LevelLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "game/course/ObstacleKinds.h"
#include "game/levels/LevelLimits.h"
#include "game/progress/SavedProgress.h"

namespace ll::game {
namespace {

using nlohmann::json;

// A few hundred pieces make a long course; thousands would only come from a damaged or generated-
// wild file, and every piece costs the physics and the renderer at load and every frame.
constexpr std::size_t kMostEntries = 1000;      // in any one list
// Ten lists count towards this total, so with 1000 entries allowed in each they could otherwise
// reach 10000 pieces.
constexpr std::size_t kMostPieces = 3000;       // course pieces and volumes altogether
// 1048576 bytes; a text of exactly this size is still accepted.
constexpr std::size_t kLargestFile = 1u << 20;  // bytes

// Thrown by Reader::Fail and caught in ParseLevel, which joins the two parts into one sentence:
// "finish.position" and "is missing". An empty field stands for the root and is worded as "the
// document".
struct LevelError {
  std::string field;
  std::string reason;
};

// Walks a JSON document keeping the path of the field it is in, so a failure can name it.
class Reader {
 public:
  Reader(const json& value, std::string path) : value_(value), path_(std::move(path)) {}

  // Steps into a required member. The result refers to the element inside the same document and
  // carries the longer path, so a failure further down reads like "checkpoints[2].platforms[0]".
  Reader Field(const char* name) const {
    RequireObject();
    auto it = value_.find(name);
    if (it == value_.end()) Fail(Child(name), "is missing");
    return Reader(*it, Child(name));
  }
  // Tells an optional member that was left out from one that is present. A member set to null
  // counts as present, so "obstacles": null goes on to fail as not being an array.
  bool Has(const char* name) const {
    RequireObject();
    return value_.contains(name);
  }
  // Unknown fields are most often typos of known ones, which would otherwise be silently lost.
  void OnlyFields(std::initializer_list<const char*> known) const {
    // The keys of a non-object could not be checked, so the type is tested first. The lists passed
    // in must name optional members too, or a file using one would be refused.
    RequireObject();
    for (auto it = value_.begin(); it != value_.end(); ++it) {
      bool found = false;
      for (const char* k : known) found = found || it.key() == k;
      if (!found) Fail(Child(PrintableName(it.key()).c_str()), "is not a field of this object");
    }
  }
  // Doubles as the array check: the list loops call it before any At, so a wrong type or an
  // overlong list fails before an element is read. 1000 entries pass, 1001 fail.
  std::size_t Size() const {
    if (!value_.is_array()) Fail(path_, "must be an array");
    if (value_.size() > kMostEntries) {
      Fail(path_,
           "must hold at most " + std::to_string(kMostEntries) + " entries, not " + std::to_string(value_.size()));
    }
    return value_.size();
  }
  // Indexes from 0 and expects the caller to have checked the length; an index past the end throws
  // the library's own exception, which ParseLevel reports without a field name.
  Reader At(std::size_t i) const { return Reader(value_.at(i), path_ + "[" + std::to_string(i) + "]"); }

  float Number(float lowest, float highest) const {
    if (!value_.is_number()) Fail(path_, "must be a number");
    const double v = value_.get<double>();
    // NaN compares false with both bounds, so it needs the separate finite test. The comparison is
    // made in double, before the narrowing to float below, so a value such as 1e39 is refused
    // before it could overflow the cast.
    if (!std::isfinite(v) || v < lowest || v > highest) {
      Fail(path_, "must lie between " + Format(lowest) + " and " + Format(highest) + ", not " + Format(v));
    }
    return static_cast<float>(v);
  }
  int Integer(int lowest, int highest) const {
    // The test is on how the number is written: 3 passes, while 3.0 is stored as floating point
    // and fails.
    if (!value_.is_number_integer()) Fail(path_, "must be a whole number");
    // Values above the signed 64-bit range must be caught before the conversion below:
    // 18446744073709551615 would come out as -1, which could fall inside a range that allows
    // negatives. The cast of `highest` needs it to be zero or more.
    if (value_.is_number_unsigned() && value_.get<unsigned long long>() > static_cast<unsigned long long>(highest)) {
      Fail(path_, "must lie between " + std::to_string(lowest) + " and " + std::to_string(highest) + ", not " +
                      std::to_string(value_.get<unsigned long long>()));
    }
    const long long v = value_.get<long long>();
    if (v < lowest || v > highest) {
      Fail(path_, "must lie between " + std::to_string(lowest) + " and " + std::to_string(highest) + ", not " +
                      std::to_string(v));
    }
    return static_cast<int>(v);
  }
  std::string String() const {
    if (!value_.is_string()) Fail(path_, "must be a string");
    std::string s = value_.get<std::string>();
    if (s.empty()) Fail(path_, "must not be empty");
    return s;
  }
  Vector3 Vector(float lowest, float highest) const {
    if (!value_.is_array() || value_.size() != 3) Fail(path_, "must be an array of three numbers");
    // Braced initialisers run left to right, so with several bad components the first is the one
    // named, as in "runnerStart[0]".
    return {At(0).Number(lowest, highest), At(1).Number(lowest, highest), At(2).Number(lowest, highest)};
  }
  Color Colour() const {
    if (value_.is_string()) return HexColour();
    if (!value_.is_array() || value_.size() != 3) Fail(path_, "must be \"#rrggbb\" or three numbers 0..1");
    return {At(0).Number(0, 1), At(1).Number(0, 1), At(2).Number(0, 1), 1.0f};
  }

  // For rules a caller checks itself, such as an unknown obstacle kind, so that they too are
  // reported with this field's path. It never returns, which lets ReadKind end on it without a
  // value.
  [[noreturn]] void Fail(const std::string& reason) const { Fail(path_, reason); }

 private:
  [[noreturn]] static void Fail(std::string field, std::string reason) {
    throw LevelError{std::move(field), std::move(reason)};
  }
  void RequireObject() const {
    if (!value_.is_object()) Fail(path_, "must be an object");
  }
  // The root's path is empty, so top-level fields read "platforms" and not ".platforms".
  std::string Child(const char* name) const { return path_.empty() ? name : path_ + "." + name; }
  // A field name is the file's own text: a plain name reads as it is, anything else quoted, on one
  // line and cut short, so it cannot break or forge the log line.
  static std::string PrintableName(const std::string& name) {
    constexpr std::size_t kLongestPlainName = 40;
    // The character is taken as unsigned because isalnum is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    const bool plain =
        !name.empty() && name.size() <= kLongestPlainName &&
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    return plain ? name : QuotedForLog(name);
  }
  // A stream drops trailing zeros where std::to_string would not: 0.01 reads "0.01" and not
  // "0.010000".
  static std::string Format(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  Color HexColour() const {
    const std::string s = value_.get<std::string>();
    // Six hex digits exactly: sscanf's %x alone would take a sign or spaces ("#-1-1-1").
    const bool sixDigits = s.size() == 7 && s[0] == '#' &&
                           std::all_of(s.begin() + 1, s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!sixDigits) Fail(path_, "must be \"#rrggbb\", not " + QuotedForLog(s));
    // Each channel is the two digits from the given position. "#ff8000" gives 255/255 = 1, 128/255
    // = about 0.502 and 0. The digits were checked above, so stoi cannot throw here.
    const auto channel = [&s](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
    return {channel(1), channel(3), channel(5), 1.0f};
  }

  // Held by reference, so the parsed document must outlive every Reader made from it; ParseLevel
  // keeps it as a local for the whole read.
  const json& value_;
  std::string path_;
};

CourseBox ReadBox(const Reader& r) {
  r.OnlyFields({"center", "size"});
  CourseBox box;
  box.center = r.Field("center").Vector(-kLargestCoordinate, kLargestCoordinate);
  // The lower bound applies to each of the three sides, so a zero or negative side fails the file.
  box.size = r.Field("size").Vector(0.01f, kLargestCoordinate);
  return box;
}

// A list left out gives the same result as an empty one. That makes each list read this way
// optional here; ReadLevel adds its own check for the platforms.
std::vector<CourseBox> ReadBoxes(const Reader& level, const char* name) {
  std::vector<CourseBox> boxes;
  if (!level.Has(name)) return boxes;
  const Reader list = level.Field(name);
  for (std::size_t i = 0; i < list.Size(); ++i) boxes.push_back(ReadBox(list.At(i)));
  return boxes;
}

Obstacles::ObstaclesTypes ReadKind(const Reader& r) {
  const std::string name = r.String();
  if (const std::optional<Obstacles::ObstaclesTypes> kind = ObstacleKindNamed(name)) return *kind;
  r.Fail("must be one of " + ObstacleKindNames() + ", not " + QuotedForLog(name));
}

LevelPalette ReadPalette(const Reader& r) {
  r.OnlyFields({"platform", "wall", "step", "obstacle"});
  LevelPalette p;
  p.platform = r.Field("platform").Colour();
  p.wall = r.Field("wall").Colour();
  p.step = r.Field("step").Colour();
  p.obstacle = r.Field("obstacle").Colour();
  return p;
}

void ReadRivals(const Reader& r, LevelDescription& level) {
  r.OnlyFields({"starts", "names", "pace"});
  // Without a pace the description keeps its default. WriteLevel counts on this when it leaves out
  // a pace of 1, so the two have to agree.
  if (r.Has("pace")) level.rivalPace = r.Field("pace").Number(kSlowestRivalPace, kFastestRivalPace);
  const Reader starts = r.Field("starts");
  if (starts.Size() > kMostRivals) starts.Fail("must hold at most " + std::to_string(kMostRivals) + " entries");
  for (std::size_t i = 0; i < starts.Size(); ++i) {
    level.rivalStarts.push_back(starts.At(i).Vector(-kLargestCoordinate, kLargestCoordinate));
  }
  const Reader names = r.Field("names");
  for (std::size_t i = 0; i < names.Size(); ++i) level.rivalNames.push_back(names.At(i).String());
  // Names may be empty only when there are no rivals. The number of names need not match the
  // number of starts, since the scene builder gives the whole list to each rival.
  if (!level.rivalStarts.empty() && level.rivalNames.empty()) names.Fail("must name the rivals");
}

void ReadObstacles(const Reader& r, LevelDescription& level) {
  if (!r.Has("obstacles")) return;
  const Reader list = r.Field("obstacles");
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const Reader o = list.At(i);
    o.OnlyFields({"kind", "center", "size"});
    ObstaclePlacement placement;
    placement.kind = ReadKind(o.Field("kind"));
    placement.volume.center = o.Field("center").Vector(-kLargestCoordinate, kLargestCoordinate);
    placement.volume.size = o.Field("size").Vector(0.01f, kLargestCoordinate);
    level.obstacles.push_back(placement);
  }
}

void ReadCheckpoints(const Reader& r, LevelDescription& level) {
  if (!r.Has("checkpoints")) return;
  const Reader list = r.Field("checkpoints");
  // The highest index a checkpoint may name: with five platforms, 0 to 4. ReadLevel has already
  // read the platforms and refused an empty list, so this is at least 0, as Integer needs.
  const int lastPlatform = static_cast<int>(level.platforms.size()) - 1;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const Reader c = list.At(i);
    c.OnlyFields({"center", "size", "platforms"});
    CheckpointPlacement placement;
    placement.volume.center = c.Field("center").Vector(-kLargestCoordinate, kLargestCoordinate);
    placement.volume.size = c.Field("size").Vector(0.01f, kLargestCoordinate);
    const Reader platforms = c.Field("platforms");
    for (std::size_t p = 0; p < platforms.Size(); ++p)
      placement.platforms.push_back(platforms.At(p).Integer(0, lastPlatform));
    level.checkpoints.push_back(std::move(placement));
  }
}

void ReadTutorialZones(const Reader& r, LevelDescription& level) {
  if (!r.Has("tutorialZones")) return;
  const Reader list = r.Field("tutorialZones");
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const Reader z = list.At(i);
    z.OnlyFields({"center", "size", "tutorialNo"});
    TutorialZonePlacement placement;
    placement.volume.center = z.Field("center").Vector(-kLargestCoordinate, kLargestCoordinate);
    placement.volume.size = z.Field("size").Vector(0.01f, kLargestCoordinate);
    placement.tutorialNo = z.Field("tutorialNo").Integer(0, kLastTutorialNo);
    level.tutorialZones.push_back(placement);
  }
}

// The result is handed over only when everything has passed; a throw on the way discards the
// partly filled level. Among several bad fields, the first one read here is the one reported.
LevelDescription ReadLevel(const Reader& r) {
  r.OnlyFields({"name", "lightAmount", "timeLimit", "colors", "runnerStart", "rivals", "platforms", "frontWalls",
                "sideWalls", "steps", "obstacleBlocks", "obstacles", "checkpoints", "ground", "fallVolumes",
                "edgeWalls", "finish", "tutorialZones"});
  LevelDescription level;
  level.name = r.Field("name").String();
  level.lightAmount = r.Field("lightAmount").Number(0.0f, kLargestLight);
  level.timeLimit = r.Field("timeLimit").Number(1.0f, kLongestTimeLimit);
  level.colors = ReadPalette(r.Field("colors"));
  level.runnerStart = r.Field("runnerStart").Vector(-kLargestCoordinate, kLargestCoordinate);
  ReadRivals(r.Field("rivals"), level);
  level.platforms = ReadBoxes(r, "platforms");
  // Covers two cases: if the field is absent, Field throws "is missing" first; if it is there but
  // empty, the message given here is used.
  if (level.platforms.empty()) r.Field("platforms").Fail("must hold at least one platform");
  level.frontWalls = ReadBoxes(r, "frontWalls");
  level.sideWalls = ReadBoxes(r, "sideWalls");
  level.steps = ReadBoxes(r, "steps");
  level.obstacleBlocks = ReadBoxes(r, "obstacleBlocks");
  ReadObstacles(r, level);
  ReadCheckpoints(r, level);
  level.ground = ReadBox(r.Field("ground"));
  level.fallVolumes = ReadBoxes(r, "fallVolumes");
  level.edgeWalls = ReadBoxes(r, "edgeWalls");
  const Reader finish = r.Field("finish");
  finish.OnlyFields({"position", "volumeSize"});
  level.finish.position = finish.Field("position").Vector(-kLargestCoordinate, kLargestCoordinate);
  level.finish.volumeSize = finish.Field("volumeSize").Vector(0.01f, kLargestCoordinate);
  ReadTutorialZones(r, level);
  // The single ground box and the finish are left out of the count, since a level has exactly one
  // of each.
  const std::size_t pieces = level.platforms.size() + level.frontWalls.size() + level.sideWalls.size() +
                             level.steps.size() + level.obstacleBlocks.size() + level.obstacles.size() +
                             level.checkpoints.size() + level.fallVolumes.size() + level.edgeWalls.size() +
                             level.tutorialZones.size();
  if (pieces > kMostPieces) {
    r.Fail("holds " + std::to_string(pieces) + " course pieces, more than the " + std::to_string(kMostPieces) +
           " a level may hold");
  }
  return level;
}

using ordered = nlohmann::ordered_json;

// Millimetres are finer than any course needs, and short numbers keep the files readable.
double Tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0 + 0.0; }  // + 0.0: no "-0.0"
// Built with an explicit array because the library guesses between array and object when given a
// braced list.
ordered WriteVector(Vector3 v) { return ordered::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }
ordered WriteColour(Color c) {
  char hex[8];
  // Clamping keeps each channel to two hex digits, so '#', six digits and the terminator fill the
  // eight bytes exactly. 0.5 becomes 127.5, rounds to 128 and is written "80". Alpha is not
  // written; reading sets it to 1.
  auto channel = [](float f) { return static_cast<unsigned>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
  return hex;
}
// A braced list whose entries are all pairs starting with a string becomes a JSON object, here
// {"center": ..., "size": ...}. WriteLevel builds its objects the same way.
ordered WriteBox(const CourseBox& b) { return {{"center", WriteVector(b.center)}, {"size", WriteVector(b.size)}}; }
ordered WriteBoxes(const std::vector<CourseBox>& boxes) {
  ordered list = ordered::array();
  for (const CourseBox& b : boxes) list.push_back(WriteBox(b));
  return list;
}

// One field a line and one course piece a line: diffs of a level file stay readable.
std::string Layout(const ordered& document) {
  std::string out = "{\n";
  std::size_t left = document.size();
  for (auto it = document.begin(); it != document.end(); ++it) {
    out += "  \"" + it.key() + "\": ";
    const ordered& value = it.value();
    // Only a list of objects is spread over lines. A vector such as runnerStart is an array of
    // numbers and stays on one line, as do an empty list and the rivals object.
    if (value.is_array() && !value.empty() && value.front().is_object()) {
      out += "[\n";
      for (std::size_t i = 0; i < value.size(); ++i)
        out += "    " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
      out += "  ]";
    } else {
      out += value.dump();
    }
    // `left` counts the members still to come, so the last one gets no comma, which JSON would not
    // accept.
    out += --left ? ",\n" : "\n";
  }
  return out + "}\n";
}

// /proc/self/exe is Linux's link to the running program. Where it cannot be read the result is an
// empty path, which FindLevelsDirectory and SearchUpwards both take as nowhere to look.
std::filesystem::path ExecutableDirectory() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : self.parent_path();
}

// `start/assets/levels`, then the same in each parent of `start`.
std::filesystem::path SearchUpwards(std::filesystem::path start) {
  std::error_code ec;
  for (int depth = 0; !start.empty() && depth < 8; ++depth) {
    const std::filesystem::path candidate = start / "assets" / "levels";
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
    // The root is its own parent, so the climb has to stop here. From /a/b the folders tried are
    // /a/b, /a and /; deeper starts end after eight.
    if (start == start.parent_path()) break;
    start = start.parent_path();
  }
  return {};
}

}  // namespace

LevelLoadResult ParseLevel(std::string_view text, std::string_view fileName) {
  LevelLoadResult result;
  const std::string label = "Level file " + std::string(fileName) + ": ";
  // Tested before parsing, so an oversized text never has a document built from it.
  if (text.size() > kLargestFile) {
    result.error = label + "is " + std::to_string(text.size()) + " bytes, more than the " +
                   std::to_string(kLargestFile) + " a level file may hold";
    return result;
  }
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& e) {
    result.error = label + "not readable JSON at byte " + std::to_string(e.byte) + "";
    return result;
  } catch (const json::exception&) {
    // The parser reads every number as a double: one beyond its range (1e400) is no number.
    result.error = label + "holds a number too large to read";
    return result;
  }
  try {
    // `level` is assigned only after ReadLevel returns, so either handler below leaves it empty
    // beside the error.
    result.level = ReadLevel(Reader(document, ""));
  } catch (const LevelError& e) {
    result.error = label + (e.field.empty() ? "the document" : e.field) + " " + e.reason;
  } catch (const json::exception& e) {
    result.error = label + "the document cannot be read as a level (" + e.what() + ")";
  }
  return result;
}

LevelLoadResult LoadLevelFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LevelLoadResult result;
    result.error = "Level file " + path.string() + ": cannot be opened";
    return result;
  }
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  // Refuses a large file before it is read into memory. If the size cannot be found, reading goes
  // on and ParseLevel applies the same limit to the text it gets.
  if (!error && bytes > kLargestFile) {
    LevelLoadResult result;
    result.error = "Level file " + path.string() + ": is " + std::to_string(bytes) + " bytes, more than the " +
                   std::to_string(kLargestFile) + " a level file may hold";
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file arrives as empty text and fails in the parser as unreadable JSON.
  return ParseLevel(text.str(), path.string());
}

// Nothing is checked against the reader's limits, so a level outside them is written but will not
// load again. Numbers are rounded to three decimals, so a reloaded level can differ slightly from
// the one given.
std::string WriteLevel(const LevelDescription& level) {
  ordered rivals = {{"starts", ordered::array()}, {"names", level.rivalNames}};
  // A pace of exactly 1 is left out, as the field is optional when read.
  if (level.rivalPace != 1.0f) rivals["pace"] = Tidy(level.rivalPace);
  for (Vector3 s : level.rivalStarts) rivals["starts"].push_back(WriteVector(s));
  ordered obstacles = ordered::array();
  for (const ObstaclePlacement& o : level.obstacles) {
    obstacles.push_back({{"kind", ObstacleKindName(o.kind)},
                         {"center", WriteVector(o.volume.center)},
                         {"size", WriteVector(o.volume.size)}});
  }
  ordered checkpoints = ordered::array();
  for (const CheckpointPlacement& c : level.checkpoints) {
    checkpoints.push_back(
        {{"center", WriteVector(c.volume.center)}, {"size", WriteVector(c.volume.size)}, {"platforms", c.platforms}});
  }
  ordered zones = ordered::array();
  for (const TutorialZonePlacement& z : level.tutorialZones) {
    zones.push_back(
        {{"center", WriteVector(z.volume.center)}, {"size", WriteVector(z.volume.size)}, {"tutorialNo", z.tutorialNo}});
  }
  // The ordered document keeps members in the order listed here, which is therefore their order in
  // the file. A field added here must also be added to ReadLevel's list of known names, or the
  // written file is refused.
  const ordered document = {
      {"name", level.name},
      {"lightAmount", Tidy(level.lightAmount)},
      {"timeLimit", Tidy(level.timeLimit)},
      {"colors",
       {{"platform", WriteColour(level.colors.platform)},
        {"wall", WriteColour(level.colors.wall)},
        {"step", WriteColour(level.colors.step)},
        {"obstacle", WriteColour(level.colors.obstacle)}}},
      {"runnerStart", WriteVector(level.runnerStart)},
      {"rivals", rivals},
      {"platforms", WriteBoxes(level.platforms)},
      {"frontWalls", WriteBoxes(level.frontWalls)},
      {"sideWalls", WriteBoxes(level.sideWalls)},
      {"steps", WriteBoxes(level.steps)},
      {"obstacleBlocks", WriteBoxes(level.obstacleBlocks)},
      {"obstacles", obstacles},
      {"checkpoints", checkpoints},
      {"ground", WriteBox(level.ground)},
      {"fallVolumes", WriteBoxes(level.fallVolumes)},
      {"edgeWalls", WriteBoxes(level.edgeWalls)},
      {"finish",
       {{"position", WriteVector(level.finish.position)}, {"volumeSize", WriteVector(level.finish.volumeSize)}}},
      {"tutorialZones", zones},
  };
  return Layout(document);
}

std::filesystem::path FindLevelsDirectory() {
  std::error_code ec;
  // A variable that is set but empty counts as unset. If it names a folder without a "levels"
  // directory, the search carries on with the places below instead of failing.
  if (const char* override = std::getenv("LEDGELINE_ASSETS"); override && *override) {
    const std::filesystem::path levels = std::filesystem::path(override) / "levels";
    if (std::filesystem::is_directory(levels, ec)) return levels;
  }
  // An installed game plays the courses installed with it, wherever it is started from.
  const std::filesystem::path self = ExecutableDirectory();
  if (!self.empty()) {
    const std::filesystem::path installed = self / build_settings::kAssetsFromExecutable / "levels";
    // Normalising folds ".." steps out of the path as text, so /opt/bin/../share becomes
    // /opt/share.
    if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal();
  }
  // The current directory and its parents come before the executable's. If the current directory
  // cannot be determined the path is empty and the search moves straight on.
  if (auto found = SearchUpwards(std::filesystem::current_path(ec)); !found.empty()) return found;
  return SearchUpwards(self);
}

}  // namespace ll::game
