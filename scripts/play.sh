#!/usr/bin/env bash
# Builds Ledgeline (release) and starts the game. Installs missing Debian packages first.
# Any arguments go to the game, e.g. `scripts/play.sh --headless --frames 600`.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec ./build/release/ledgeline "$@"
