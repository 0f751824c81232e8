#!/usr/bin/env bash
# Builds the game, the test suite and the soak program (and the data they
# use) with the address and undefined-behaviour checks into build-asan/ (or
# $ZARVEX_ASAN_DIR), runs the tests but the slow ones (the soak covers a
# whole campaign under the same checks), then lets the built-in player soak
# every difficulty, as many at once as there are cores. A report of either
# check ends that program (leaks are reported when it ends); a report, a
# failed test or a fault the soak finds on the field fails the script.
# Build output goes to stderr; each soak's log is printed at the end, and
# each phase's time is printed as it ends.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${ZARVEX_ASAN_DIR:-build-asan}"
# Enough for the built-in player to win all 15 stages at least once on every
# difficulty (the hard one takes about 210000), which the soak then checks.
TICKS="${ZARVEX_SOAK_TICKS:-300000}"
# Random input with the state checker on, per difficulty (about a minute each
# under the checks: some 60 us a tick).
MONKEY_TICKS="${ZARVEX_MONKEY_TICKS:-1000000}"
# A shorter local run can ask for no whole campaign: ZARVEX_SOAK_MIN_VICTORIES=0.
MIN_VICTORIES="${ZARVEX_SOAK_MIN_VICTORIES:-1}"
JOBS="$(nproc 2>/dev/null || echo 2)"

phase_start=$SECONDS
phase_done() {
  echo "== sanitize: $1 took $((SECONDS - phase_start))s" >&2
  phase_start=$SECONDS
}

# Undefined behaviour must stop the program, not just print a line. The
# benchmarks run nothing under ctest, so the checked tree leaves them out.
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVEX_SANITIZE=ON \
  -DBUILD_TESTING=ON -DZARVEX_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fno-sanitize-recover=undefined" >&2

# The data generator runs checked too, and so does every game a test starts.
# Fontconfig, under cairo's text, keeps its caches until exit by design; only
# that library's leaks are let through.
SUPPRESSIONS="$(realpath "$BUILD_DIR")/lsan.supp"
echo "leak:libfontconfig.so" >"$SUPPRESSIONS"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$SUPPRESSIONS:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Everything, so every program ctest lists (the slow ones too) is there.
cmake --build "$BUILD_DIR" -j "$JOBS" >&2
phase_done "the build"

tests_rc=0
ctest --test-dir "$BUILD_DIR" -j "$JOBS" -LE slow --output-on-failure >&2 || tests_rc=$?
phase_done "the tests"

SOAK="$BUILD_DIR/tests/soak/zarvex_soak"
DIFFICULTIES=(0 1 2)
# The monkey runs, named m0, m1, m2 in the logs.
MONKEYS=(m0 m1 m2)

soak() {
  local d="$1" start=$SECONDS rc=0
  "$SOAK" --difficulty "$d" --ticks "$TICKS" --min-victories "$MIN_VICTORIES" >"$BUILD_DIR/soak-$d.log" 2>&1 || rc=$?
  echo "$rc $((SECONDS - start))" >"$BUILD_DIR/soak-$d.result"
}

monkey() {
  local d="$1" start=$SECONDS rc=0
  "$SOAK" --monkey 1 --difficulty "${d#m}" --ticks "$MONKEY_TICKS" >"$BUILD_DIR/soak-$d.log" 2>&1 || rc=$?
  echo "$rc $((SECONDS - start))" >"$BUILD_DIR/soak-$d.result"
}

for d in "${DIFFICULTIES[@]}"; do
  rm -f "$BUILD_DIR/soak-$d.result"
  while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
  soak "$d" &
done
for d in "${MONKEYS[@]}"; do
  rm -f "$BUILD_DIR/soak-$d.result"
  while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
  monkey "$d" &
done
wait
phase_done "the soak"

failed=0
for d in "${DIFFICULTIES[@]}" "${MONKEYS[@]}"; do
  read -r rc secs <"$BUILD_DIR/soak-$d.result" || { rc=1; secs=0; }
  echo "== soak, difficulty $d: exit $rc after ${secs}s"
  cat "$BUILD_DIR/soak-$d.log"
  [ "$rc" -eq 0 ] || failed=1
done
if [ "$tests_rc" -ne 0 ]; then
  echo "== sanitize: the tests failed (ctest exit $tests_rc); their output is above" >&2
  failed=1
fi
exit "$failed"
