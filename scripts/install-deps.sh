#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing Ledgeline need, or, given
# package names, exactly those (scripts/web.sh names the browser build's).
# Only what is missing is installed; sudo is used when we are not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev libsdl2-dev libgles-dev libegl-dev libsqlite3-dev
  libglm-dev libstb-dev fonts-dejavu-core nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
[[ $# -gt 0 ]] && packages=("$@")
if [[ "${LEDGELINE_WITH_DISPLAY_TOOLS:-0}" == 1 ]]; then
  # Mesa draws the window offscreen; python3 reads the pictures in scripts/screenshot-check.sh.
  packages+=(xvfb libgl1-mesa-dri libegl-mesa0 python3)
fi
if [[ "${LEDGELINE_WITH_FUZZ_TOOLS:-0}" == 1 ]]; then
  # libFuzzer and clang's sanitizer runtimes for scripts/fuzz.sh (clang does not pull them in
  # itself); llvm-14 brings llvm-symbolizer, which puts file and line into a crash's stack.
  packages+=(clang libclang-rt-14-dev llvm-14)
fi
if [[ "${LEDGELINE_WITH_PACKAGE_TOOLS:-0}" == 1 ]]; then
  # scripts/package.sh: dpkg-shlibdeps (dpkg-dev, with file to tell the programs among the files)
  # names the libraries the package needs; lintian, appstreamcli and desktop-file-validate check it.
  packages+=(dpkg-dev file lintian appstream desktop-file-utils)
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
# Another apt (an unattended upgrade, a second script) may hold the package manager: wait for it
# up to ten minutes rather than fail. The lock timeout makes install wait for dpkg's lock; update
# takes the package lists' lock, so it is tried again while that one is held.
lock_wait_seconds=600
apt_get=("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds")
for ((waited = 0; ; waited += 10)); do
  if update_log=$("${apt_get[@]}" update -qq 2>&1); then break; fi
  if ! grep -q "Could not get lock" <<<"$update_log" || ((waited >= lock_wait_seconds)); then
    echo "$update_log" >&2
    exit 1
  fi
  echo "Waiting for another package manager to finish…" >&2
  sleep 10
done
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
