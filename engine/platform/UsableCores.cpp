#include "engine/platform/UsableCores.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <thread>

#include "engine/core/NumberText.h"

// The affinity and cgroup quota of Linux; emscripten, Unix-like as it is, defines no __linux__.
#if defined(__linux__)
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#define LEDGELINE_HAS_CGROUPS 1
#endif

namespace ll {
namespace {

int MachineCores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The whole of `text` as a number above 0, or nothing.
std::optional<std::int64_t> Positive(std::string_view text) {
  const std::optional<std::int64_t> value = WholeNumber<std::int64_t>(text);
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

// A quota of CPU time per period as CPUs: 1.5 periods' worth keeps two workers busy part-time.
std::optional<int> CoresOfShare(std::optional<std::int64_t> quota, std::optional<std::int64_t> period) {
  if (!quota || !period) return std::nullopt;
  const std::int64_t cores = *quota / *period + (*quota % *period != 0 ? 1 : 0);
  return static_cast<int>(std::min<std::int64_t>(cores, INT_MAX));
}

#ifdef LEDGELINE_HAS_CGROUPS
namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<int> Fewest(std::optional<int> a, std::optional<int> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// A quota holds for a cgroup and everything under it, so the fewest CPUs granted on the way from
// the process's cgroup up to the hierarchy's root is what the process gets. Inside a container the
// path may name the host's cgroup, which the container cannot see: its root then still counts.
template <typename Grant>
std::optional<int> FewestOnTheWayUp(const fs::path& root, std::string_view cgroup, Grant grant) {
  std::optional<int> fewest;
  fs::path directory = root / fs::path(cgroup).relative_path();
  while (true) {
    fewest = Fewest(fewest, grant(directory));
    if (directory.native().size() <= root.native().size()) return fewest;
    directory = directory.parent_path();
  }
}

std::optional<int> CgroupCores() {
  std::optional<int> fewest;
  std::istringstream lines(FileText("/proc/self/cgroup"));
  // "hierarchy:controllers:path": an empty controller list is cgroup v2's single hierarchy.
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string_view path = std::string_view(line).substr(second + 1);
    if (controllers.empty()) {
      const auto cpuMax = [](const fs::path& d) { return CoresOfCpuMax(FileText(d / "cpu.max")); };
      fewest = Fewest(fewest, FewestOnTheWayUp("/sys/fs/cgroup", path, cpuMax));
      fewest = Fewest(fewest, FewestOnTheWayUp("/sys/fs/cgroup/unified", path, cpuMax));  // a hybrid layout
    } else if (("," + controllers + ",").find(",cpu,") != std::string::npos) {
      const auto cfs = [](const fs::path& d) {
        return CoresOfCfsQuota(FileText(d / "cpu.cfs_quota_us"), FileText(d / "cpu.cfs_period_us"));
      };
      fewest = Fewest(fewest, FewestOnTheWayUp(fs::path("/sys/fs/cgroup") / controllers, path, cfs));
    }
  }
  return fewest;
}
#endif

}  // namespace

std::optional<int> CoresOfCpuMax(std::string_view text) {
  text = Trimmed(text);
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  return CoresOfShare(Positive(text.substr(0, space)), Positive(Trimmed(text.substr(space + 1))));
}

std::optional<int> CoresOfCfsQuota(std::string_view quota, std::string_view period) {
  return CoresOfShare(Positive(Trimmed(quota)), Positive(Trimmed(period)));
}

int AffinityCores() {
#ifdef LEDGELINE_HAS_CGROUPS
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
#endif
  return MachineCores();
}

int UsableCores() {
  int cores = AffinityCores();
#ifdef LEDGELINE_HAS_CGROUPS
  if (const std::optional<int> granted = CgroupCores()) cores = std::min(cores, *granted);
#endif
  return std::max(1, cores);
}

}  // namespace ll
