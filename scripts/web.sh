#!/usr/bin/env bash
# Builds Ledgeline for the browser (WebAssembly) and serves it on this machine.
#   scripts/web.sh               build, then serve the game on http://127.0.0.1:8080/ (PORT=...)
#   scripts/web.sh --build-only  build and stop; the page is left in build/web/
#   scripts/web.sh --test        build, then the browser smoke test and the node race comparison
# Installs the Debian packages it needs (emscripten, chromium, ...) with sudo when not root. The
# third-party libraries (Bullet, SDL2, SQLite) are built from Debian's source packages once, in a
# cache outside the clone keyed by their versions and emscripten's: $LEDGELINE_WEB_CACHE, else
# ~/.cache/ledgeline/web. JOBS=N caps the build's parallel jobs (one per core by default).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$(pwd)

mode=serve
case "${1:-}" in
  "") ;;
  --build-only) mode=build ;;
  --test) mode=test ;;
  *) echo "usage: scripts/web.sh [--build-only | --test]" >&2; exit 2 ;;
esac


install_packages() {
  local packages=(emscripten cmake ninja-build dpkg-dev tcl python3 fonts-dejavu-core
    libglm-dev libstb-dev nlohmann-json3-dev libcli11-dev brotli python3-fonttools)
  [[ $mode == test ]] && packages+=(chromium chromium-driver nodejs)
  # The one installer of the project: it waits for another package manager to finish.
  "$(dirname "$0")/install-deps.sh" "${packages[@]}"
}
install_packages

# Debian's emscripten brings its system libraries prebuilt (a frozen cache under /usr/share).
export NODE_PATH=/usr/share/nodejs
emscripten_version=$(tr -d '"\n ' </usr/share/emscripten/emscripten-version.txt)
cache=${LEDGELINE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ledgeline/web}
mkdir -p "$cache/sources"

quietly() {  # log command...: runs it with its output in the log, shown only when it fails
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    tail -40 "$log" >&2
    echo "failed: $* (the whole output is in $log)" >&2
    return 1
  fi
}

# Debian's source packages of this suite, through a sources list of our own: the system's apt
# configuration is left as it is.
apt_private=(-o "Dir::Etc::SourceParts=$cache/apt/sources.list.d" -o Dir::Etc::SourceList=/dev/null
  -o "Dir::State::Lists=$cache/apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
fetch_source() {  # package -> prints the unpacked directory
  local package=$1
  local dsc
  dsc=$(ls "$cache/sources/${package}_"*.dsc 2>/dev/null | head -1 || true)
  if [[ -z $dsc ]]; then
    if [[ ! -f $cache/apt/sources.list.d/deb-src.sources ]]; then
      mkdir -p "$cache/apt/sources.list.d" "$cache/apt/lists/partial"
      local suite
      suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
      printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$suite" >"$cache/apt/sources.list.d/deb-src.sources"
    fi
    [[ -d $cache/apt/lists ]] && ls "$cache/apt/lists/"*Sources* >/dev/null 2>&1 || apt-get "${apt_private[@]}" update -qq >&2
    (cd "$cache/sources" && apt-get "${apt_private[@]}" source --download-only -qq "$package" >&2)
    dsc=$(ls "$cache/sources/${package}_"*.dsc | head -1)
  fi
  local version
  version=$(sed -n 's/^Version: //p' "$dsc")
  local dir="$cache/sources/$package-$version"
  [[ -d $dir ]] || dpkg-source --no-check -x "$dsc" "$dir" >&2
  echo "$dir"
}

# Everything the game links, per library and version, under $deps.
deps="$cache/deps-emscripten-$emscripten_version"
mkdir -p "$deps/include"

build_bullet() {
  local src
  src=$(fetch_source bullet)
  local out="$deps/bullet-$(basename "$src")"
  mkdir -p "$out"
  ln -sfn "$src" "$out/source"  # the headers
  [[ -f $out/.built ]] && { echo "$out"; return; }
  echo "Building Bullet for WebAssembly (once)" >&2
  mkdir -p "$out"
  quietly "$out/configure.log" emcmake cmake -S "$src" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DINSTALL_LIBS=OFF
  quietly "$out/build.log" cmake --build "$out/build" --target BulletCollision BulletDynamics LinearMath
  touch "$out/.built"
  echo "$out"
}

build_sdl2() {
  local src
  src=$(fetch_source libsdl2)
  local out="$deps/sdl2-$(basename "$src")"
  [[ -f $out/.built ]] && { echo "$out"; return; }
  echo "Building SDL2 for WebAssembly (once; its configure runs emcc for every check)" >&2
  mkdir -p "$out"
  quietly "$out/configure.log" emcmake cmake -S "$src" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DCMAKE_INSTALL_PREFIX="$out/install"
  quietly "$out/build.log" cmake --build "$out/build"
  quietly "$out/install.log" cmake --install "$out/build"
  touch "$out/.built"
  echo "$out"
}

# SQLite's source package holds no amalgamation: its own makefile makes sqlite3.c (with tclsh).
build_sqlite() {
  local src
  src=$(fetch_source sqlite3)
  local out="$deps/sqlite-$(basename "$src")"
  [[ -f $out/.built ]] && { echo "$out"; return; }
  echo "Making SQLite's amalgamation (once)" >&2
  mkdir -p "$out/build"
  (cd "$out/build" && quietly ../configure.log "$src/configure" --disable-tcl && quietly ../make.log make sqlite3.c)
  touch "$out/.built"
  echo "$out"
}

bullet=$(build_bullet)
sdl2=$(build_sdl2)
sqlite=$(build_sqlite)
# The header-only libraries come from Debian's packages; emscripten's sysroot must not see the
# rest of /usr/include, so each gets its own link.
for header in glm stb nlohmann CLI; do ln -sfn "/usr/include/$header" "$deps/include/$header"; done

cmake --preset web -DLEDGELINE_WEB_BULLET="$bullet" -DLEDGELINE_WEB_SDL2="$sdl2/install" \
  -DLEDGELINE_WEB_SQLITE="$sqlite/build" -DLEDGELINE_WEB_INCLUDE="$deps/include" >/dev/null
jobs=${JOBS:-$(nproc)}
cmake --build --preset web -j "$jobs"

case $mode in
  build) echo "The page is in build/web/ (ledgeline.html)" ;;
  test)
    # The native build the browser build's races are held against: the developer build when there
    # is one (CI has just built it), else the release build.
    native=${LEDGELINE_NATIVE:-build/dev/ledgeline}
    if [[ ! -x $native ]]; then
      ./scripts/install-deps.sh
      cmake --preset release >/dev/null
      cmake --build --preset release -j "$jobs" --target ledgeline
      native=build/release/ledgeline
    fi
    python3 scripts/web-race-check.py build/web-objects "$native"
    python3 scripts/web-smoke-test.py build/web "${LEDGELINE_SCREENSHOT_DIR:-}"
    ;;
  serve)
    port=${PORT:-8080}
    echo "Ledgeline is served on http://127.0.0.1:$port/ledgeline.html (Ctrl+C stops it)"
    exec python3 scripts/web_server.py build/web "$port"
    ;;
esac
