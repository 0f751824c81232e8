#!/usr/bin/env bash
# Whole-process figures, each beside its baseline measured in the same run:
#   start-up   process start to the first presented frame, headless, against
#              a bare SDL program that opens the same kind of target and
#              presents one black frame (and both whole processes to exit);
#              with --window also both with a real window under Xvfb;
#   idle menu  CPU time of the capped main menu over 10 seconds, headless,
#              against a bare loop drawing the same picture with the same sleep;
#   logic      BM_PlayLogic at 500 and 2000 sprites and the growth ratio, and
#              BM_ResortAll at the same sizes (the sprite list alone, every sprite
#              re-sorted once a tick), the repetitions of all four interleaved
#              so that a change of load falls on each.
# Medians of RUNS runs (default 9). Usage: bench/figures.sh [BUILD_DIR] [--window | idle | logic]
# (idle or logic: that figure alone)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
WINDOW="${2:-}"
RUNS="${RUNS:-9}"
GAME="$BUILD/game/zarvex"
BARE="$BUILD/bench/zarvex_bare_sdl"
BENCH="$BUILD/bench/zarvex_bench"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
now_ms() { date +%s%N | awk '{printf "%.1f", $1 / 1e6}'; }
# Wall milliseconds of one whole process.
wall() {
  local t0 t1
  t0=$(now_ms)
  "$@" >/dev/null 2>&1
  t1=$(now_ms)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f\n", b - a}'
}
# The game runs in a folder of its own (its settings file is written there),
# with its own home, as one process: env execs it.
game_home() {
  local dir="$WORK/$1"
  if [ ! -d "$dir/game" ]; then
    mkdir -p "$dir/game"
    for f in "$(dirname "$GAME")"/*; do ln -s "$(readlink -f "$f")" "$dir/game/"; done
    rm -f "$dir/game/Config.cfg"
  fi
  local bin="$2"
  shift 2
  env HOME="$dir" XDG_CONFIG_HOME="$dir/c" XDG_DATA_HOME="$dir/d" "$bin" --workdir "$dir/game" "$@"
}

# Milliseconds from the process's start to its first presented frame, as it reports them.
first_frame() { { "$@" 2>&1 || true; } | sed -n 's/.*first frame presented \([0-9.]*\) ms.*/\1/p; s/^\([0-9.]*\)$/\1/p' | head -1; }

startup() {  # $1: dummy (headless) or x11 (a real window)
  local game=() bare=() gwall=() bwall=()
  local headless=(--headless) win=()
  # The x11 pass runs in a child of the dummy one: the driver is unset again.
  [ "$1" = dummy ] && export SDL_VIDEODRIVER=dummy || { unset SDL_VIDEODRIVER; headless=(); win=(--window); }
  for _ in $(seq "$RUNS"); do
    game+=("$(first_frame game_home start "$GAME" "${headless[@]}" --seed 1 --ticks 1 --first-frame-time)")
    bare+=("$(first_frame "$BARE" first-frame "${win[@]}")")
    gwall+=("$(wall game_home start "$GAME" "${headless[@]}" --seed 1 --ticks 1)")
    bwall+=("$(wall "$BARE" first-frame "${win[@]}")")
  done
  local g b
  g=$(printf '%s\n' "${game[@]}" | median)
  b=$(printf '%s\n' "${bare[@]}" | median)
  echo "first frame ($1): game ${g} ms after process start, bare SDL ${b} ms," \
    "ratio $(awk -v g="$g" -v b="$b" 'BEGIN {printf "%.2f", g / b}')" \
    "(start times have the kernel's 10 ms clock tick)"
  echo "whole process to exit after one frame ($1): game $(printf '%s\n' "${gwall[@]}" | median) ms," \
    "bare SDL $(printf '%s\n' "${bwall[@]}" | median) ms"
}

# CPU seconds (user + system) of a running process.
cpu_of() { awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) / hz}' "/proc/$1/stat"; }
# CPU share of one core over 10 seconds, from 6 s after the start.
idle_share() {
  "$@" >/dev/null 2>&1 &
  local pid=$! c0 c1
  sleep 6
  c0=$(cpu_of "$pid")
  sleep 10
  c1=$(cpu_of "$pid")
  wait "$pid" || true
  awk -v a="$c0" -v b="$c1" 'BEGIN {printf "%.1f\n", (b - a) * 10}'
}

idle() {
  # A profile first, so the logo leads to the main menu.
  printf '520 text Bench\n530 keydown 13\n531 keyup 13\n' >"$WORK/name.txt"
  SDL_VIDEODRIVER=dummy game_home idle "$GAME" --headless --ticks 600 --input "$WORK/name.txt" >/dev/null 2>&1
  python3 - "$GAME" "$WORK/back.png" <<'PY'
import sys, zipfile, os
data = os.path.join(os.path.dirname(sys.argv[1]), "Data", "data.fgg")
open(sys.argv[2], "wb").write(zipfile.ZipFile(data).read("images/back.png"))
PY
  local game=() bare=() n=$(((RUNS + 2) / 3))
  for _ in $(seq "$n"); do
    game+=("$(SDL_VIDEODRIVER=dummy idle_share env HOME="$WORK/idle" XDG_CONFIG_HOME="$WORK/idle/c" \
      XDG_DATA_HOME="$WORK/idle/d" "$GAME" --workdir "$WORK/idle/game" --headless --ticks 1800)")
    bare+=("$(SDL_VIDEODRIVER=dummy idle_share "$BARE" menu-loop 17 "$WORK/back.png")")
  done
  echo "idle main menu: game $(printf '%s\n' "${game[@]}" | median)% of a core," \
    "bare loop $(printf '%s\n' "${bare[@]}" | median)% (medians of $n)"
}

logic() {
  "$BENCH" --benchmark_filter='BM_(PlayLogic|ResortAll)/(500|2000)$' --benchmark_repetitions="$RUNS" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null >"$WORK/logic.json"
  python3 - "$WORK/logic.json" <<'PY'
import json, sys
runs = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
a, b = runs["BM_PlayLogic/500"], runs["BM_PlayLogic/2000"]
print(f"logic per tick: {a / 1000:.3f} ms at 500, {b / 1000:.3f} ms at 2000, growth {b / a:.2f}x")
a, b = runs["BM_ResortAll/500"], runs["BM_ResortAll/2000"]
print(f"list re-sort, every sprite once a tick: {a / 500:.1f} ns a sprite at 500, {b / 2000:.1f} ns at 2000,"
      f" growth of the tick {b / a:.2f}x")
PY
}

case "$WINDOW" in
  idle | logic)
    "$WINDOW"
    exit 0
    ;;
esac
if [ "$WINDOW" = "--inside-x" ]; then
  startup x11
  exit 0
fi
startup dummy
if [ "$WINDOW" = "--window" ]; then
  if command -v xvfb-run >/dev/null; then
    env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$BUILD" --inside-x ||
      echo "start-up (window): failed under Xvfb"
  else
    echo "start-up (window): xvfb-run not installed"
  fi
fi
idle
logic
