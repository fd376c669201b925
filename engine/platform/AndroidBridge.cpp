#include "engine/platform/AndroidBridge.h"

#include "engine/core/Engine.h"
#include "engine/platform/AbsentAndroidBridge.h"

namespace ll {
namespace {

// The current engine's bridge; absent until a backend is installed.
struct BridgeState final : EngineSystem {
  std::shared_ptr<AndroidBridgeBackend> backend = std::make_shared<AbsentAndroidBridge>();
};

std::shared_ptr<AndroidBridgeBackend>& currentBackend() {
  return Engine::CurrentSystem<BridgeState>("AndroidBridge").backend;
}

}  // namespace

bool AndroidBridge::isAvailable() { return backend().isAvailable(); }

AndroidBridgeBackend& AndroidBridge::backend() { return *currentBackend(); }

void AndroidBridge::SetBackend(std::shared_ptr<AndroidBridgeBackend> backend) {
  currentBackend() = backend ? std::move(backend) : std::make_shared<AbsentAndroidBridge>();
}

}  // namespace ll
