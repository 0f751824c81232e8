#!/usr/bin/env bash
# Load figures for zarvex-scored on loopback, with wrk: the table page, the
# version request and the whole submission flow (version, then submit), at
# several connection counts, on SQLite, on a throw-away PostgreSQL and
# through haproxy in front of two instances on that PostgreSQL. Every
# figure stands beside the same figure for a bare server on the same HTTP
# library (libmicrohttpd, same mode) measured in the same run. Not a test:
# it prints a table and leaves judging it to the reader.
#   scripts/bench-server.sh [seconds-each] ["connection counts"]
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-5}"
CONNECTIONS="${2:-32 256 1000}"
BUILD_DIR="${ZARVEX_BUILD_DIR:-build}"
ZARVEX_EXTRA_PACKAGES="wrk" ./scripts/setup.sh --packages-only

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$BUILD_DIR" --target zarvex-scored zarvex-bare-httpd -j "$(nproc 2>/dev/null || echo 2)" >&2
scored="$(pwd)/$BUILD_DIR/game/zarvex-scored"
bare="$(pwd)/$BUILD_DIR/server/zarvex-bare-httpd"
flow_lua="$(pwd)/scripts/bench-flow.lua"

work="$(mktemp -d /tmp/zarvex-bench-XXXXXX)"
chmod 755 "$work"
pids=()
pg_bin=""
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=postgres --regid=postgres --init-groups --); fi
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  if [ -n "$pg_bin" ] && [ -f "$work/pg/data/postmaster.pid" ]; then
    "${as_user[@]}" "$pg_bin/pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# start NAME PROGRAM ARGS...: runs it in the background, waits for its
# "listening on 127.0.0.1:PORT" line and sets $port.
start() {
  local name="$1"; shift
  mkfifo "$work/$name.out"
  # Request log lines would cost more than the requests; they go nowhere here.
  "$@" >"$work/$name.out" 2>/dev/null &
  pids+=($!)
  local line
  read -r line <"$work/$name.out"
  port="${line##*:}"
  case "$port" in '' | *[!0-9]*) echo "bench-server: $name: unexpected first line: $line" >&2; exit 1 ;; esac
}

start_postgres() {
  pg_bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
  mkdir -p "$work/pg"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$work/pg"
  "${as_user[@]}" "$pg_bin/initdb" -D "$work/pg/data" -A trust -U zarvex -E UTF8 --locale=C >/dev/null
  pg_port="$(free_port)"
  # Default durability settings: a commit is on disk when it returns.
  "${as_user[@]}" "$pg_bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log.txt" -w \
    -o "-k $work/pg -p $pg_port -c listen_addresses=127.0.0.1 -c max_connections=100" start >/dev/null
  "$pg_bin/psql" -h "$work/pg" -p "$pg_port" -U zarvex -d postgres -q -c "CREATE DATABASE scores" \
    -c "CREATE DATABASE bare" >/dev/null
  pg_uri="postgresql://zarvex@127.0.0.1:$pg_port/scores"
}

start_haproxy() {  # NAME PORT_A PORT_B
  local front; front="$(free_port)"
  cat >"$work/$1.cfg" <<CFG
global
  maxconn 8000
defaults
  mode http
  timeout connect 2s
  timeout client 30s
  timeout server 30s
  retries 3
  option redispatch 1
  option forwardfor
frontend scores
  bind 127.0.0.1:$front
  default_backend servers
backend servers
  balance roundrobin
  option httpchk GET /healthz
  default-server check inter 1s fall 2 rise 1 maxconn 2000
  server a 127.0.0.1:$2
  server b 127.0.0.1:$3
CFG
  local hp=(haproxy -db -f "$work/$1.cfg")
  [ "$(id -u)" -eq 0 ] && hp=(setpriv --reuid=nobody --regid=nogroup --clear-groups -- "${hp[@]}")
  "${hp[@]}" >"$work/$1.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    curl -fs "http://127.0.0.1:$front/healthz" >/dev/null 2>&1 && break
    sleep 0.1
  done
  port="$front"
}

# measure URL_BASE WHAT CONNECTIONS: prints "req/s p99 errors stored/s".
measure() {
  local base="$1" what="$2" c="$3" out threads=4 args=()
  [ "$c" -lt "$threads" ] && threads="$c"
  case "$what" in
    page) args=("$base/cgi/version.pl?prg=Zarvex&show&type=1") ;;
    version) args=("$base/cgi/version.pl?version&prg=Zarvex") ;;
    flow) args=(-s "$flow_lua" "$base/") ;;
  esac
  out="$(wrk -t"$threads" -c"$c" -d"${SECONDS_EACH}s" --timeout 5s --latency "${args[@]}" 2>&1)"
  local rps p99 errors stored
  rps="$(awk '/^Requests\/sec/ {printf "%.0f", $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(awk '/Socket errors/ {gsub(",", ""); print $4 + $6 + $8 + $10}' <<<"$out")"
  non2xx="$(awk '/Non-2xx/ {print $NF}' <<<"$out")"
  stored="$(awk '/^flow:/ {print $4}' <<<"$out")"
  echo "${rps:-?} ${p99:-?} $((${errors:-0} + ${non2xx:-0})) ${stored:--}"
}

# row SETUP WHAT C ZARVEX_BASE BARE_BASE: one line of the table.
row() {
  local z b
  z=($(measure "$4" "$2" "$3"))
  b=($(measure "$5" "$2" "$3"))
  printf '| %-26s | %-7s | %5s | %8s | %9s | %6s | %8s | %8s | %9s |\n' \
    "$1" "$2" "$3" "${z[0]}" "${z[1]}" "${z[2]}" "${z[3]}" "${b[0]}" "${b[1]}"
}

header() {
  echo
  echo "| setup                      | request | conns | zarvex/s | zarvex p99 | errors | stored/s | bare/s   | bare p99  |"
  echo "|----------------------------|---------|-------|----------|------------|--------|----------|----------|-----------|"
}

# Seeds the medium table through the server itself so the page has ten rows.
seed() { wrk -t1 -c4 -d1s -s "$flow_lua" "$1/" >/dev/null 2>&1 || true; }

echo "zarvex-scored load figures: ${SECONDS_EACH}s per figure, $(nproc) cores, $(date -u +%Y-%m-%dT%H:%MZ)"
start bare1 "$bare" 0; bare1="http://127.0.0.1:$port"

start sqlite "$scored" --port 0 --db "$work/scores.db" --key Z --version-rate 0; sqlite="http://127.0.0.1:$port"
seed "$sqlite"
header
for what in page version flow; do
  for c in $CONNECTIONS; do row "SQLite" "$what" "$c" "$sqlite" "$bare1"; done
done

start_postgres
start pga "$scored" --port 0 --db "$pg_uri" --key Z --version-rate 0; pga_port="$port"; pga="http://127.0.0.1:$port"
seed "$pga"
for what in page version flow; do
  for c in $CONNECTIONS; do row "PostgreSQL" "$what" "$c" "$pga" "$bare1"; done
done

start pgb "$scored" --port 0 --db "$pg_uri" --key Z --version-rate 0; pgb_port="$port"
start bare2 "$bare" 0; bare2_port="$port"
start_haproxy lb "$pga_port" "$pgb_port"; lb="http://127.0.0.1:$port"
start_haproxy lbbare "${bare1##*:}" "$bare2_port"; lbbare="http://127.0.0.1:$port"
for what in page version flow; do
  for c in $CONNECTIONS; do row "haproxy, 2 x PostgreSQL" "$what" "$c" "$lb" "$lbbare"; done
done
echo
echo "errors: socket errors (connect, read, write, timeout) plus non-2xx answers; stored/s: OK answers to submissions"
