#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteStore.h"

namespace {

// A store file in a fresh temp directory, removed afterwards.
class TempStoreDirectory {
 public:
  TempStoreDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ledgeline-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempStoreDirectory() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempStoreDirectory(const TempStoreDirectory&) = delete;
  TempStoreDirectory& operator=(const TempStoreDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

double PercentileMicroseconds(std::vector<double>& samples, double fraction) {
  if (samples.empty()) return 0.0;
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
  return samples[index];
}

// One durable SetInt as the end-of-race count does it: the balance goes up by one coin per
// call, each call a committed transaction. Arg 0: synchronous FULL (what the game uses);
// arg 1: NORMAL, for comparison. median_us is the figure the 1 ms goal is held against.
void BM_PrefsSetInt(benchmark::State& state) {
  ll::Log::SetConsoleEnabled(false);
  const ll::SqliteSync sync = state.range(0) == 0 ? ll::SqliteSync::Full : ll::SqliteSync::Normal;
  TempStoreDirectory dir;
  auto store = ll::SqliteStore::Open(dir.path() / "progress.sqlite", sync);
  if (!store) {
    state.SkipWithError("no store could be opened in the temp directory");
    return;
  }
  store->SetInt("Gold", 0);
  std::vector<double> samples;
  samples.reserve(1 << 16);
  std::int32_t gold = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store->SetInt("Gold", ++gold);
    const auto stop = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
  }
  state.SetLabel(sync == ll::SqliteSync::Full ? "synchronous=FULL" : "synchronous=NORMAL");
  state.counters["median_us"] = PercentileMicroseconds(samples, 0.5);
  state.counters["p99_us"] = PercentileMicroseconds(samples, 0.99);
  if (store->GetInt("Gold") != gold) state.SkipWithError("the last SetInt did not read back");
}
BENCHMARK(BM_PrefsSetInt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
