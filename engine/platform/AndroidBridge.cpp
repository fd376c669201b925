/*
 * Keeps one backend for each engine and sends the static calls to the current engine's. A backend
 * is wrapped in the haptic gate before it is stored.
 */
#include "engine/platform/AndroidBridge.h"

#include "engine/core/Engine.h"
#include "engine/platform/AbsentAndroidBridge.h"
#include "engine/platform/HapticFeedbackGate.h"

namespace ll {
namespace {

std::shared_ptr<AndroidBridgeBackend> Gated(std::shared_ptr<AndroidBridgeBackend> device) {
  // A null device becomes a fresh absent bridge, so the gate has something to forward to.
  return std::make_shared<HapticFeedbackGate>(device ? std::move(device) : std::make_shared<AbsentAndroidBridge>());
}

// The current engine's bridge, behind the switch for pulses; absent until a backend is installed.
struct BridgeState final : EngineSystem {
  std::shared_ptr<AndroidBridgeBackend> backend = Gated(nullptr);
};

std::shared_ptr<AndroidBridgeBackend>& currentBackend() {
  return Engine::CurrentSystem<BridgeState>("AndroidBridge").backend;
}

}  // namespace

bool AndroidBridge::isAvailable() { return backend().isAvailable(); }

AndroidBridgeBackend& AndroidBridge::backend() { return *currentBackend(); }

void AndroidBridge::SetBackend(std::shared_ptr<AndroidBridgeBackend> backend) {
  // Replacing the gate lets go of the old one, so don't keep a reference from backend() across
  // this call.
  currentBackend() = Gated(std::move(backend));
}

}  // namespace ll
