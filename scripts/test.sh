#!/usr/bin/env bash
# Builds Ledgeline and runs its tests. Installs missing Debian packages first.
#   scripts/test.sh            developer build, then ctest
#   scripts/test.sh --asan     the address + undefined sanitizer build instead
# LEDGELINE_WARNINGS_AS_ERRORS=ON turns compiler warnings into errors (CI does).
set -euo pipefail
cd "$(dirname "$0")/.."

preset=dev
[[ "${1:-}" == "--asan" ]] && preset=asan

./scripts/install-deps.sh
cmake --preset "$preset" -DLEDGELINE_WARNINGS_AS_ERRORS="${LEDGELINE_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
