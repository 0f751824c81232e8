#!/usr/bin/env bash
# Throughput of zarvex-scored on loopback: wrk for a while on the table page
# and on the version request, with a table of ten seeded rows. Builds the
# server first (into $ZARVEX_BUILD_DIR, default build/). Not a test: it
# prints the figures (requests/s, p99 latency, errors) and leaves judging
# them to the reader.
#   scripts/bench-server.sh [seconds] [connections]
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-10}"
CONNECTIONS="${2:-32}"
BUILD_DIR="${ZARVEX_BUILD_DIR:-build}"
command -v wrk >/dev/null || { echo "bench-server: wrk is not installed" >&2; exit 1; }

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$BUILD_DIR" --target zarvex-scored -j "$(nproc 2>/dev/null || echo 2)" >&2
server="$BUILD_DIR/game/zarvex-scored"

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/out"
# Request log lines would cost more than the requests; they go nowhere here.
"$server" --port 0 --db "$work/scores.db" --key Z >"$work/out" 2>/dev/null &
pid=$!
read -r line <"$work/out"
port="${line##*:}"
case "$port" in '' | *[!0-9]*) echo "bench-server: unexpected first line: $line" >&2; exit 1 ;; esac
base="http://127.0.0.1:$port/cgi/version.pl"

# Ten rows of the medium table, written beside the running server (the
# database is in WAL mode) before the page is first asked for.
if command -v sqlite3 >/dev/null; then
  for i in $(seq 1 10); do
    echo "INSERT INTO scores (type, name, country, score, submitted_at) VALUES (1, CAST('Player $i' AS BLOB), CAST('Country' AS BLOB), $((i * 1000)), $((1700000000 + i)));"
  done | sqlite3 "$work/scores.db"
else
  echo "bench-server: no sqlite3 command, the table page is empty" >&2
fi

run() {
  local what="$1" url="$2" out
  out="$(wrk -t2 -c"$CONNECTIONS" -d"${SECONDS_EACH}s" --latency "$url")"
  echo "== $what: $url"
  echo "$out"
  local rps p99 errors non2xx
  rps="$(awk '/^Requests\/sec/ {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(awk '/Socket errors/ {print $0}' <<<"$out")"
  non2xx="$(awk '/Non-2xx/ {print $NF}' <<<"$out")"
  echo "== summary $what: ${rps:-?} requests/s, p99 ${p99:-?}, socket errors: ${errors:-none}, non-2xx: ${non2xx:-0}"
}

run "table page" "$base?prg=Zarvex&show&type=1"
run "version request" "$base?version&prg=Zarvex"
