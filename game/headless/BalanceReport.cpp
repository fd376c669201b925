/*
 * Races a list of jobs in forked worker processes and boils the outcomes down to printed lines.
 * RunBalanceReport calls PlayBalanceRaces, which builds the job list before forking, so parent and
 * workers agree on what a job's index means. Workers send outcomes as text lines through pipes,
 * and Collect files them under their index, whatever order they arrive in. Summarize then reduces
 * groups of races to the figures that FormatBalanceLine and LevelFlags turn into text.
 */
#include "game/headless/BalanceReport.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/UsableCores.h"

namespace ll::game {
namespace {

// One race's outcome as a line of numbers, from a worker to the report.
std::string Encode(std::size_t job, HeadlessRaceResult r) {
  // Field order must match Decode. Result fields not written here, such as levelTimeLimit, keep
  // their initial values in the report. Nine significant digits are enough to bring a float back
  // unchanged.
  std::ostringstream line;
  line << std::setprecision(9) << job << ' ' << r.loaded << ' ' << r.finished << ' ' << r.place << ' ' << r.raceSeconds
       << ' ' << r.margin << ' ' << r.lead << ' ' << r.spread << ' ' << r.overtakes << ' ' << r.rivals << ' '
       << r.rivalsFinished;
  for (const MoveInfo& move : kMoves) line << ' ' << r.runnerMoves.*move.count;
  for (const MoveInfo& move : kMoves) line << ' ' << r.rivalMoves.*move.count;
  line << '\n';
  return line.str();
}

// A short or malformed line sets the stream's fail state, which lasts through the later reads, so
// one test at the end covers all fields.
bool Decode(const std::string& text, std::size_t& job, HeadlessRaceResult& r) {
  std::istringstream line(text);
  line >> job >> r.loaded >> r.finished >> r.place >> r.raceSeconds >> r.margin >> r.lead >> r.spread >> r.overtakes >>
      r.rivals >> r.rivalsFinished;
  for (const MoveInfo& move : kMoves) line >> r.runnerMoves.*move.count;
  for (const MoveInfo& move : kMoves) line >> r.rivalMoves.*move.count;
  return !line.fail();
}

// Players come in kPlayerModels order, whatever the order in options.players. With 20 seeds from 1
// and every model racing, the second player's seed 3 on the first level is job 20 + 2 = 22.
std::vector<BalanceRace> Jobs(const BalanceOptions& options) {
  std::vector<BalanceRace> jobs;
  for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
    for (PlayerModel player : kPlayerModels) {
      if (!options.players.empty() &&
          std::find(options.players.begin(), options.players.end(), player) == options.players.end())
        continue;
      for (int seed = options.firstSeed; seed < options.firstSeed + options.seeds; ++seed) {
        jobs.push_back({level, static_cast<std::uint64_t>(seed), player, options.toTheFlag, {}});
      }
    }
  }
  return jobs;
}

int WorkerCount(const BalanceOptions& options, std::size_t jobs) {
  const int workers = options.workers > 0 ? options.workers : UsableCores();
  // Never more workers than jobs: 8 cores and 3 jobs give 3. Raising an empty list's count to 1
  // keeps clamp's upper bound from falling below its lower one.
  return std::clamp(workers, 1, static_cast<int>(std::max<std::size_t>(jobs, 1)));
}

// A worker races every `stride`-th job from `first` and writes each outcome to `out`.
[[noreturn]] void Work(const std::vector<BalanceRace>& jobs, std::size_t first, std::size_t stride, int out) {
  Log::SetConsoleEnabled(false);  // every race's engine keeps its progress in memory of its own
  // With 3 workers and 8 jobs, worker 1 races jobs 1, 4 and 7. Neighbouring jobs differ mostly in
  // seed, so a level's races are shared out among the workers.
  for (std::size_t j = first; j < jobs.size(); j += stride) {
    const BalanceRace& job = jobs[j];
    HeadlessRaceOptions race = BalanceRaceOptions(job.level, job.seed, job.player);
    race.stopWhenDecided = !job.toTheFlag;
    const std::string line = Encode(j, PlayHeadlessRace(race));
    // A pipe may take only part of a line per write, so the loop goes on from the first unsent
    // byte.
    for (std::size_t written = 0; written < line.size();) {
      const ssize_t n = write(out, line.data() + written, line.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(1);
      written += static_cast<std::size_t>(n);
    }
  }
  close(out);
  // Ends the child without running exit handlers or flushing stdio buffers copied from the parent.
  _exit(0);
}

void DrawProgress(std::ostream& progress, std::size_t done, std::size_t total) {
  constexpr int kWidth = 40;
  // Multiplying first keeps the integer division useful: 30 of 120 gives 40 * 30 / 120 = 10 filled
  // cells. No jobs at all draw a full bar.
  const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
  progress << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
           << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << done << '/' << total << std::flush;
}

// The parent's side of one child: fd is the pipe's read end, and pending keeps the start of a line
// whose rest has not arrived.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;
};

// Reads every worker's lines until all pipes close; returns how many outcomes arrived.
std::size_t Collect(std::vector<Worker>& workers, std::vector<BalanceRace>& jobs, std::ostream* progress) {
  std::size_t done = 0;
  std::vector<pollfd> fds;
  // Entry i belongs to workers[i], so closed pipes are marked with -1 rather than removed; poll
  // skips negative descriptors.
  for (const Worker& w : workers) fds.push_back({w.fd, POLLIN, 0});
  std::size_t open = workers.size();
  char buffer[4096];
  while (open > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;  // a signal, not the end of the workers
      break;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // A hang-up counts as readable too, because the read is what drains the last bytes and then
      // reports the end.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
        continue;
      }
      std::string& pending = workers[i].pending;
      pending.append(buffer, static_cast<std::size_t>(n));
      // One read can bring several lines or stop inside one; whatever follows the last newline
      // waits for the next read.
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        std::size_t job = 0;
        HeadlessRaceResult result;
        // The index comes from text, so it is checked before use. A rejected line is not counted
        // and shows up as a race that did not come back.
        if (Decode(pending.substr(0, end), job, result) && job < jobs.size()) {
          jobs[job].result = result;
          ++done;
        }
      }
    }
    if (progress) DrawProgress(*progress, done, jobs.size());
  }
  if (progress) *progress << '\n';
  return done;
}

// "jump:15.3,climb:2.0,…": each reported move's mean count per race.
std::string MovesText(const MoveTally& total, double per) {
  std::string text;
  for (const MoveInfo& move : kMoves) {
    if (!move.reportName) continue;
    char mean[32];
    // 46 jumps over 3 races print as 15.3; with nothing to divide by, the mean is 0.0.
    std::snprintf(mean, sizeof mean, "%.1f", per > 0 ? total.*move.count / per : 0.0);
    if (!text.empty()) text += ',';
    text += std::string(move.reportName) + ':' + mean;
  }
  return text;
}

}  // namespace

HeadlessRaceOptions BalanceRaceOptions(int level, std::uint64_t seed, PlayerModel player) {
  // Work replaces stopWhenDecided with the opposite of the job's toTheFlag.
  return {.level = level, .seed = seed, .player = player, .followEndWindow = false, .stopWhenDecided = true};
}

std::vector<BalanceRace> PlayBalanceRaces(const BalanceOptions& options, std::ostream* progress) {
  std::vector<BalanceRace> jobs = Jobs(options);
  const int count = WorkerCount(options, jobs.size());
  std::vector<Worker> workers;
  for (int w = 0; w < count; ++w) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) break;
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid == 0) {
      close(pipeEnds[0]);
      // The child inherited the read ends of the workers started before it and has no use for
      // them.
      for (const Worker& earlier : workers) close(earlier.fd);
      // Does not return, so the child never reaches the parent's code below or forks workers of
      // its own.
      Work(jobs, static_cast<std::size_t>(w), static_cast<std::size_t>(count), pipeEnds[1]);
    }
    // The parent must drop its copy of the write end, or Collect would never see this pipe end.
    close(pipeEnds[1]);
    // Workers already started keep the stride of the full count, so the shares of those not
    // started stay unraced and are reported below.
    if (pid < 0) {
      close(pipeEnds[0]);
      break;
    }
    workers.push_back({pid, pipeEnds[0], {}});
  }
  if (workers.empty()) {
    Log::Error("Balance report: no worker process could be started");
    return jobs;
  }
  // Must come before waitpid: a worker blocked on a full pipe cannot exit until someone reads it.
  const std::size_t came = Collect(workers, jobs, progress);
  for (const Worker& w : workers) waitpid(w.pid, nullptr, 0);
  if (came < jobs.size()) {
    Log::Error("Balance report: only " + std::to_string(came) + " of " + std::to_string(jobs.size()) +
               " races came back from the workers; the others count as not loaded");
  }
  return jobs;
}

BalanceSummary Summarize(const std::vector<const BalanceRace*>& races) {
  BalanceSummary s;
  int overtaken = 0;
  for (const BalanceRace* race : races) {
    const HeadlessRaceResult& r = race->result;
    ++s.races;
    s.falls += r.runnerMoves.falls;
    s.spread += r.spread;
    s.overtakes += r.overtakes;
    overtaken += r.overtakes > 0 ? 1 : 0;
    s.moves += r.runnerMoves;
    s.rivalMoves += r.rivalMoves;
    s.rivalRaces += r.rivals;
    // An unfinished race counts as a last place; against 4 rivals, so does place 5.
    if (!r.finished || r.place == r.rivals + 1) ++s.lastPlaces;
    s.nobodyFinished += r.nobodyFinished() ? 1 : 0;
    // Wins, time and margin below come from finished races only and are averaged over those, while
    // the figures above cover the whole group.
    if (!r.finished) continue;
    ++s.finishes;
    s.wins += r.place == 1 ? 1 : 0;
    s.meanTime += r.raceSeconds;
    s.margin += r.margin;
  }
  // An empty group keeps its zeros instead of dividing by zero. The move tallies stay sums, which
  // MovesText divides when printing.
  if (s.races > 0) {
    s.falls /= s.races, s.spread /= s.races, s.overtakes /= s.races;
    s.racesWithOvertake = static_cast<double>(overtaken) / s.races;
  }
  if (s.finishes > 0) s.meanTime /= s.finishes, s.margin /= s.finishes;
  return s;
}

std::string FormatBalanceLine(const std::string& level, PlayerModel player, const BalanceSummary& s) {
  char head[320];
  std::snprintf(head, sizeof head,
                "balance %s player=%s races=%d wins=%d mean_time=%.2f falls=%.2f margin=%.2f spread=%.2f "
                "overtakes=%.2f nobody_finished=%d",
                level.empty() ? "total" : ("level=" + level).c_str(), PlayerModelName(player), s.races, s.wins,
                s.meanTime, s.falls, s.margin, s.spread, s.overtakes, s.nobodyFinished);
  // Appended outside the fixed buffer, so the length of the move lists is not bound by it.
  return std::string(head) + " moves=" + MovesText(s.moves, s.races) +
         " rival_moves=" + MovesText(s.rivalMoves, s.rivalRaces);
}

std::string LevelFlags(const BalanceSummary& idle, const BalanceSummary& expert) {
  constexpr double kWorthASecond = 1.0;  // s
  std::string flags;
  const bool samePlaces =
      idle.wins == expert.wins && idle.finishes == expert.finishes && idle.lastPlaces == expert.lastPlaces;
  // With equal wins, finishes and last places, mean times of 61.2 s and 60.5 s differ by 0.7 s and
  // earn the flag.
  if (samePlaces && std::abs(expert.meanTime - idle.meanTime) < kWorthASecond) flags += " steering=none";
  if (expert.races > 0 && expert.wins == 0) flags += " expert=cannot_win";
  return flags;
}

int RunBalanceReport(const BalanceOptions& options, std::ostream& out, std::ostream* progress) {
  const auto started = std::chrono::steady_clock::now();
  const std::vector<BalanceRace> races = PlayBalanceRaces(options, progress);
  bool allLoaded = true;
  // Holds pointers into races, which must stay unchanged until the total lines are printed.
  std::map<PlayerModel, std::vector<const BalanceRace*>> totals;
  for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
    std::map<PlayerModel, BalanceSummary> summaries;
    for (PlayerModel player : kPlayerModels) {
      std::vector<const BalanceRace*> group;
      for (const BalanceRace& race : races) {
        if (race.level != level || race.player != player) continue;
        group.push_back(&race);
        totals[player].push_back(&race);
        allLoaded = allLoaded && race.result.loaded;
      }
      summaries[player] = Summarize(group);
    }
    // A second loop, because the expert's line needs the idle summary whatever order kPlayerModels
    // has.
    for (PlayerModel player : kPlayerModels) {
      out << FormatBalanceLine(std::to_string(level), player, summaries[player]);
      if (player == PlayerModel::Expert) out << LevelFlags(summaries[PlayerModel::Idle], summaries[player]);
      out << '\n';
    }
  }
  // A player who did not race gets an empty group here and a total line of zeros.
  for (PlayerModel player : kPlayerModels) out << FormatBalanceLine({}, player, Summarize(totals[player])) << '\n';
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char line[120];
  std::snprintf(line, sizeof line, "balance races=%zu wall_time=%.1fs", races.size(), seconds);
  out << line << '\n';
  if (!allLoaded)
    Log::Error("Balance report: some races did not load or never came back; their lines count no finishes");
  return allLoaded ? 0 : 1;
}

}  // namespace ll::game
