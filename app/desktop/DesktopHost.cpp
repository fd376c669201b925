// The desktop back end: an SDL window on Linux, its pages in the desktop's browser, the gamepad's
// motors for the haptic pulses, the saved progress and settings in the XDG folders, and a frame
// loop of its own at 60 frames a second.
#include <SDL.h>

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/desktop/SdlRumble.h"
#include "app/host/Host.h"
#include "app/host/SdlInputBackend.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SettingsFile.h"

namespace ll::host {

namespace {

double BootClockSeconds() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// When the kernel started this process, on the boot clock (the 22nd field of /proc/self/stat, in
// clock ticks); reading it costs nothing on the way to the first frame. Falls back to when the
// program's statics were made, which misses only the dynamic loader.
const double kStaticsMadeAt = BootClockSeconds();

double ProcessStartSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return kStaticsMadeAt;
  // The command name in brackets may hold spaces; the fields after it are plain numbers.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return kStaticsMadeAt;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {}
  unsigned long long ticks = 0;
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (!(fields >> ticks) || ticksPerSecond <= 0) return kStaticsMadeAt;
  return static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
}

double MillisecondsSinceStart() { return (BootClockSeconds() - ProcessStartSeconds()) * 1000.0; }

HostParts DesktopParts() {
  return {.soundBaking = ClipBaker::Mode::OnWorker,
          .throttleFrames = true,
          .haptics = [](const SdlInputBackend& input) { return std::make_shared<SdlRumble>(input); },
          .urlOpener = [] { return std::make_shared<DesktopUrlOpener>(); },
          .millisecondsSinceStart = MillisecondsSinceStart};
}

// Vsync paces most displays; this also holds a 120 Hz screen, or a driver without vsync, at 60.
void WaitForFrameEnd(double frameStart) {
  const double remaining = WindowedGame::kFrameSeconds - (SdlSeconds() - frameStart);
  if (remaining > 0.002) SDL_Delay(static_cast<Uint32>((remaining - 0.001) * 1000.0));
  while (SdlSeconds() - frameStart < WindowedGame::kFrameSeconds) {}
}

}  // namespace

std::filesystem::path SavedProgressFolder() { return DataDirectory::Default(); }

std::filesystem::path SettingsFolder() { return SettingsFile::DefaultFolder(); }

// Two windows, or a window and a headless race, could otherwise play on one save at once.
bool LocksSavedProgress() { return true; }

int RunWindowed(const WindowedOptions& options, const std::function<void(SceneManager&)>& installScenes) {
  std::unique_ptr<WindowedGame> game = WindowedGame::Open(options, DesktopParts(), installScenes);
  if (!game) return 1;
  for (;;) {
    const double start = SdlSeconds();
    if (!game->RunFrame()) break;
    if (!game->screenshotRun()) WaitForFrameEnd(start);
  }
  game->LogFrameRate();
  return game->exitCode();
}

}  // namespace ll::host
