#!/usr/bin/env bash
# Builds the Debian package of the game (build/package/ledgeline_VERSION_ARCH.deb) from a release
# build of its own, checks it with lintian, desktop-file-validate and appstreamcli, and prints the
# package's path as its last line. Installs the packaging tools first. LEDGELINE_JOBS caps the
# build's parallel jobs (all cores by default).
# The package follows Debian's rules for games: the program in /usr/games, the courses in
# /usr/share/ledgeline.
set -euo pipefail
cd "$(dirname "$0")/.."

LEDGELINE_WITH_PACKAGE_TOOLS=1 ./scripts/install-deps.sh

build=build/package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Debian's optimisation and hardening flags, as dpkg-buildpackage gives a package. Release adds
# only NDEBUG: its own -O3 would override Debian's -O2 (and gcc 12 warns falsely at -O3 about
# -Wrestrict inside std::string). LEDGELINE_WARNINGS_AS_ERRORS=ON makes warnings errors (CI does).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DLEDGELINE_BUILD_TESTS=OFF -DLEDGELINE_BUILD_BENCH=OFF -DLEDGELINE_WARNINGS_AS_ERRORS="${LEDGELINE_WARNINGS_AS_ERRORS:-OFF}" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
if ! build_log=$(cmake --build "$build" -j "${LEDGELINE_JOBS:-$(nproc)}" --target ledgeline ledgeline_install_files 2>&1); then
  echo "$build_log" >&2
  exit 1
fi
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/*.deb)

# What a desktop reads of the package must pass the desktop's own checks.
desktop_files=$(mktemp -d)
trap 'rm -rf "$desktop_files"' EXIT
dpkg-deb -x "$package" "$desktop_files"
desktop-file-validate "$desktop_files"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$desktop_files"/usr/share/metainfo/*.metainfo.xml >&2
# lintian exits non-zero on an error; warnings and notes are printed for the record.
lintian --info "$package" >&2
echo "$package"
