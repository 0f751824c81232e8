#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS
# (default 600), all at once, one process per core.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# Build folder: build-fuzz/ (or $ZARVEX_FUZZ_BUILD_DIR). libFuzzer adds what
# it finds to build-fuzz/corpus/<target>, never to the committed seeds in
# fuzz/corpus/; crashing inputs land in build-fuzz/findings/<target>/, and
# each run's output in build-fuzz/logs/<target>.log.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-600}"
[ $# -gt 0 ] && shift
build="${ZARVEX_FUZZ_BUILD_DIR:-$here/build-fuzz}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/fuzz/*_fuzz.cpp; do
    n="$(basename "$f" _fuzz.cpp)"
    targets+=("$n")
  done
fi

# clang and its sanitizer and fuzzer runtimes come from Debian, like the rest.
ZARVEX_EXTRA_PACKAGES="clang libclang-rt-dev" "$here/scripts/setup.sh" --packages-only

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVEX_FUZZ=ON >/dev/null
build_list=(gamedata gui_layout_seeds)
for t in "${targets[@]}"; do build_list+=("fuzz_$t"); done
cmake --build "$build" -j "$(nproc)" --target "${build_list[@]}" >/dev/null

# Longest input per target: a layout panel is a few kilobytes of binary,
# the text files a few kilobytes.
max_len() {
  case "$1" in
    gui_layout) echo 16384 ;;
    level_settings | share_screen) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local t="$1" scratch="$build/corpus/$1" found="$build/findings/$1/"
  mkdir -p "$scratch" "$found" "$build/logs"
  # The layout's real seeds come from the generated file (binary, so not
  # committed), one panel each: the whole file is too large to mutate fast.
  if [ "$t" = gui_layout ]; then
    "$build/fuzz/gui_layout_seeds" "$build/game/Data/gfx.fgg" "$scratch"
  fi
  local seeds=()
  for d in "$here/fuzz/corpus/$t" "$here/fuzz/regressions/$t"; do
    if [ -d "$d" ]; then seeds+=("$d"); fi
  done
  "$build/fuzz/fuzz_$t" "$scratch" ${seeds[@]+"${seeds[@]}"} -max_total_time="$secs" -max_len="$(max_len "$t")" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$found" \
    >"$build/logs/$t.log" 2>&1 || true
}

jobs="$(nproc)"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_one "$t" &
done
wait

status=0
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
  secs_run="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
  findings="$(find "$build/findings/$t" -type f | wc -l)"
  echo "$t: $execs runs, $secs_run a second, $findings findings (log: $log)"
  [ "$findings" -eq 0 ] || status=1
done
exit "$status"
