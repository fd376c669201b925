#pragma once
#include <optional>
#include <string_view>

namespace ll {

// How many CPUs this process may keep busy at once: the fewest of the CPUs its affinity mask
// allows (taskset, a container's cpuset) and its cgroup's CPU time quota (a container's --cpus),
// at least 1. The machine's core count alone overstates it inside a container, and workers past
// what the process may run only wait for each other's time slices.
int UsableCores();

// The CPUs the calling thread may run on (sched_getaffinity), or the machine's cores where the
// platform has no affinity.
int AffinityCores();

// The CPUs a cgroup v2 `cpu.max` line ("150000 100000", "max 100000") grants, rounded up: none
// when it sets no quota or is not such a line.
std::optional<int> CoresOfCpuMax(std::string_view text);

// The same for cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us (a quota of -1 sets none).
std::optional<int> CoresOfCfsQuota(std::string_view quota, std::string_view period);

}  // namespace ll
