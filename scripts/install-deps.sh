#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing Ledgeline need.
# Only what is missing is installed; sudo is used when we are not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev libsdl2-dev libgles-dev libegl-dev libsqlite3-dev
  libglm-dev libstb-dev fonts-dejavu-core nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [[ "${LEDGELINE_WITH_DISPLAY_TOOLS:-0}" == 1 ]]; then
  # Mesa draws the window offscreen; python3 reads the pictures in scripts/screenshot-check.sh.
  packages+=(xvfb libgl1-mesa-dri libegl-mesa0 python3)
fi
if [[ "${LEDGELINE_WITH_FUZZ_TOOLS:-0}" == 1 ]]; then
  # libFuzzer and clang's sanitizer runtimes for scripts/fuzz.sh (clang does not pull them in
  # itself); llvm-14 brings llvm-symbolizer, which puts file and line into a crash's stack.
  packages+=(clang libclang-rt-14-dev llvm-14)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
