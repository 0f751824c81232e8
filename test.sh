#!/usr/bin/env bash
# The same set-up as run.sh, then every test.
set -euo pipefail
cd "$(dirname "$0")"
# The tests and the benchmarks are left out of a plain build; here they are wanted.
ZARVEX_CMAKE_ARGS="-DBUILD_TESTING=ON -DZARVEX_BENCHMARKS=ON ${ZARVEX_CMAKE_ARGS:-}" ./scripts/setup.sh
JOBS="$(nproc 2>/dev/null || echo 2)"
ctest --test-dir "${ZARVEX_BUILD_DIR:-build}" --output-on-failure -j "$JOBS" "$@"
