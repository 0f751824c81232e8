#!/usr/bin/env bash
# The same set-up as run.sh, then every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
JOBS="$(nproc 2>/dev/null || echo 2)"
ctest --test-dir "${ZARVEX_BUILD_DIR:-build}" --output-on-failure -j "$JOBS" "$@"
