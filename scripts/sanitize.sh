#!/usr/bin/env bash
# Builds the soak program (and the data it plays on) with the address and
# undefined-behaviour checks into build-asan/ (or $ZARVEX_ASAN_DIR), then lets
# the built-in player soak every difficulty, as many at once as there are
# cores. A report of either check ends that run (leaks are reported when it
# ends); a report, or a fault the soak finds on the field, fails the script.
# Build output goes to stderr; each run's log is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${ZARVEX_ASAN_DIR:-build-asan}"
TICKS="${ZARVEX_SOAK_TICKS:-200000}"
JOBS="$(nproc 2>/dev/null || echo 2)"

# Undefined behaviour must stop the program, not just print a line.
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVEX_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS="-fno-sanitize-recover=undefined" >&2

# The data generator runs checked too. Fontconfig, under cairo's text, keeps
# its caches until exit by design; only that library's leaks are let through.
SUPPRESSIONS="$(realpath "$BUILD_DIR")/lsan.supp"
echo "leak:libfontconfig.so" >"$SUPPRESSIONS"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$SUPPRESSIONS:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --build "$BUILD_DIR" -j "$JOBS" --target zarvex_soak >&2
SOAK="$BUILD_DIR/tests/soak/zarvex_soak"
DIFFICULTIES=(0 1 2)

soak() {
  local d="$1" start=$SECONDS rc=0
  "$SOAK" --difficulty "$d" --ticks "$TICKS" >"$BUILD_DIR/soak-$d.log" 2>&1 || rc=$?
  echo "$rc $((SECONDS - start))" >"$BUILD_DIR/soak-$d.result"
}

for d in "${DIFFICULTIES[@]}"; do
  rm -f "$BUILD_DIR/soak-$d.result"
  while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
  soak "$d" &
done
wait

failed=0
for d in "${DIFFICULTIES[@]}"; do
  read -r rc secs <"$BUILD_DIR/soak-$d.result" || { rc=1; secs=0; }
  echo "== soak, difficulty $d: exit $rc after ${secs}s"
  cat "$BUILD_DIR/soak-$d.log"
  [ "$rc" -eq 0 ] || failed=1
done
exit "$failed"
