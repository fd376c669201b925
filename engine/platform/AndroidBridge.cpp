/*
 * Holds the process's one bridge backend in a function-local static, built on first use. A null
 * install becomes an absent backend, so the pointer always has a target and backend() dereferences
 * it unchecked.
 */
#include "engine/platform/AndroidBridge.h"

#include "engine/platform/AbsentAndroidBridge.h"

namespace ll {
namespace {

std::shared_ptr<AndroidBridgeBackend>& currentBackend() {
  static std::shared_ptr<AndroidBridgeBackend> backend = std::make_shared<AbsentAndroidBridge>();
  return backend;
}

}  // namespace

bool AndroidBridge::isAvailable() { return backend().isAvailable(); }

AndroidBridgeBackend& AndroidBridge::backend() { return *currentBackend(); }

void AndroidBridge::SetBackend(std::shared_ptr<AndroidBridgeBackend> backend) {
  currentBackend() = backend ? std::move(backend) : std::make_shared<AbsentAndroidBridge>();
}

}  // namespace ll
