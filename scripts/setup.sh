#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures and builds into build/ (or $ZARVEX_BUILD_DIR); with --packages-only
# it stops after the packages. Output on stderr.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libphysfs-dev
  libcpp-httplib-dev libsqlite3-dev libcairo2-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream man-db xvfb xauth x11-utils
  fonts-play fonts-comfortaa xdg-utils
  libmicrohttpd-dev libpq-dev postgresql haproxy chromium
  clang-format
)

# Other scripts add what only they need (the fuzzing script: clang).
read -r -a extra <<<"${ZARVEX_EXTRA_PACKAGES:-}"
PACKAGES+=("${extra[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "zarvex: installing ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# Other scripts need only the packages.
[ "${1:-}" = "--packages-only" ] && exit 0

BUILD_DIR="${ZARVEX_BUILD_DIR:-build}"
JOBS="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${ZARVEX_CMAKE_ARGS:-} >&2
cmake --build "$BUILD_DIR" -j "$JOBS" >&2
