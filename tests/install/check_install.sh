#!/usr/bin/env bash
# check_install.sh CHECK BUILD CMAKE APP_ID BINDIR DATADIR MANDIR DOCDIR
# Installs the build into a scratch DESTDIR and runs one CHECK on it:
#   tree        every file a desktop expects, the icons at their sizes, the
#               server only in its own component
#   validators  desktop-file-validate, appstreamcli validate --no-net and
#               man --warnings on the installed files
#   run         the installed game, read-only, from an unrelated folder with
#               HOME and XDG_DATA_HOME in scratch folders
#   window      the installed game's window on a virtual X server: its class
#               and its icon
set -euo pipefail
check="$1" build="$2" cmake="$3" id="$4" bindir="$5" datadir="$6" mandir="$7" docdir="$8"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/zx-install-$check.XXXXXX")"
cleanup() {
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
[ -n "$prefix" ] || fail "no CMAKE_INSTALL_PREFIX in $build/CMakeCache.txt"
dest="$scratch/dest"
root="$dest$prefix"
DESTDIR="$dest" "$cmake" --install "$build" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "install"; }

png_size() { # prints WIDTHxHEIGHT of a PNG from its header
  local b
  read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

case "$check" in
tree)
  echo "== installed tree (find of the DESTDIR)"
  (cd "$dest" && find . | LC_ALL=C sort)
  for f in "$bindir/zarvex" "$datadir/zarvex/Data/data.fgg" "$datadir/zarvex/Data/gdata.fgg" \
    "$datadir/zarvex/Data/data1.fgg" "$datadir/zarvex/Data/gfx.fgg" "$datadir/zarvex/Data/setting.txt" \
    "$datadir/zarvex/Data/icon.png" "$datadir/zarvex/Sounds/1.xm" "$datadir/zarvex/wdata/config.ini" \
    "$datadir/zarvex/website.url" "$datadir/applications/$id.desktop" "$datadir/metainfo/$id.metainfo.xml" \
    "$datadir/icons/hicolor/scalable/apps/$id.svg" "$mandir/man6/zarvex.6" "$docdir/LICENSE" "$docdir/README.md"; do
    [ -s "$root/$f" ] || fail "$f is not installed"
  done
  [ -x "$root/$bindir/zarvex" ] || fail "$bindir/zarvex is not executable"
  for s in 16 32 48 64 128 256; do
    icon="$root/$datadir/icons/hicolor/${s}x${s}/apps/$id.png"
    [ -f "$icon" ] || fail "no ${s}x${s} icon"
    got="$(png_size "$icon")"
    [ "$got" = "${s}x${s}" ] || fail "the ${s}x${s} icon is $got"
    echo "icon ${s}x${s}: $got"
  done
  grep -q '<svg' "$root/$datadir/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"
  # Only the game's own files: nothing of the build folder, no server.
  leftovers="$(cd "$root" && find . \( -name 'zarvex-scored*' -o -name 'Config.cfg*' -o -name 'play.url' \
    -o -name 'contact-sheet.png' -o -name '*.stamp' \) -print)"
  [ -z "$leftovers" ] || fail "installed but not the game's: $leftovers"
  # One id everywhere: the entry's file name, icon and window class, the metainfo.
  desktop="$root/$datadir/applications/$id.desktop"
  grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
  grep -qx "StartupWMClass=$id" "$desktop" || fail "the desktop entry's StartupWMClass is not $id"
  grep -q "<id>$id</id>" "$root/$datadir/metainfo/$id.metainfo.xml" || fail "the metainfo id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/$datadir/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not launch $id.desktop"
  grep -aq "$id" "$root/$bindir/zarvex" || fail "the program does not set the window class $id"

  echo "== the server component"
  sdest="$scratch/server"
  DESTDIR="$sdest" "$cmake" --install "$build" --component server >/dev/null
  (cd "$sdest" && find . -type f | LC_ALL=C sort)
  [ -x "$sdest$prefix/$bindir/zarvex-scored" ] || fail "the server component has no $bindir/zarvex-scored"
  [ -s "$sdest$prefix/$mandir/man6/zarvex-scored.6" ] || fail "the server component has no man page"
  unit="$sdest$prefix/lib/systemd/system/zarvex-scored.service"
  [ -s "$unit" ] || fail "the server component has no service unit"
  for k in DynamicUser=yes ProtectSystem=strict StateDirectory=zarvex-scored NoNewPrivileges=yes; do
    grep -qx "$k" "$unit" || fail "the service unit lacks $k"
  done
  grep -q "^ExecStart=$prefix/$bindir/zarvex-scored " "$unit" || fail "the service unit does not start the installed server"
  [ "$(cd "$sdest" && find . -type f | wc -l)" -eq 3 ] || fail "the server component holds more than its three files"
  ;;

validators)
  echo "== desktop-file-validate"
  desktop-file-validate "$root/$datadir/applications/$id.desktop" || fail "desktop-file-validate"
  echo "(no complaints)"
  echo "== appstreamcli validate --no-net"
  appstreamcli validate --no-net "$root/$datadir/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
  DESTDIR="$scratch/server" "$cmake" --install "$build" --component server >/dev/null
  for page in "$root/$mandir/man6/zarvex.6" "$scratch/server$prefix/$mandir/man6/zarvex-scored.6"; do
    echo "== MANWIDTH=80 man --warnings -l $(basename "$page")"
    warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || fail "man could not render $page"
    [ -z "$warnings" ] || { echo "$warnings"; fail "man warns about $page"; }
    MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "SYNOPSIS" || fail "$page renders without a SYNOPSIS"
    echo "(no warnings)"
  done
  ;;

run)
  home="$scratch/home" xdg="$scratch/xdg" elsewhere="$scratch/elsewhere"
  mkdir -p "$home" "$xdg" "$elsewhere"
  chmod -R a-w "$dest"
  snapshot() { (cd "$dest" && find . -printf '%p %y %m %s %T@\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }
  snapshot >"$scratch/before"
  game=(env -u ZARVEX_DATA_DIR HOME="$home" XDG_DATA_HOME="$xdg" "$root/$bindir/zarvex")

  paths="$(cd "$elsewhere" && "${game[@]}" --paths)"
  echo "$paths"
  want_data="$(cd "$root/$datadir/zarvex" && pwd -P)"
  got_data="$(echo "$paths" | sed -n 's/^data //p')"
  [ "$(cd "$got_data" && pwd -P)" = "$want_data" ] || fail "the installed game reads its data from $got_data"
  [ "$(echo "$paths" | sed -n 's/^user //p')" = "$xdg/zarvex" ] || fail "the user folder is not $xdg/zarvex"

  out="$(cd "$elsewhere" && "${game[@]}" --headless --seed 1 --ticks 600 --status - 2>&1)" || {
    echo "$out"
    fail "the installed game failed"
  }
  echo "$out"
  echo "$out" | grep -q '"state": 1,' || fail "the installed game did not end in state 1 (name entry)"
  [ -f "$xdg/zarvex/Config.cfg" ] || fail "no Config.cfg under XDG_DATA_HOME/zarvex"
  [ "$(stat -c %a "$xdg/zarvex")" = 700 ] || fail "the user folder's mode is $(stat -c %a "$xdg/zarvex"), not 700"
  written="$(cd "$scratch" && find home xdg elsewhere -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')"
  [ "$written" = "xdg/zarvex xdg/zarvex/Config.cfg " ] || fail "files written besides Config.cfg: $written"
  snapshot >"$scratch/after"
  diff "$scratch/before" "$scratch/after" || fail "the install tree changed during the run"
  echo "Config.cfg only under $xdg/zarvex; the install tree is unchanged"
  ;;
window)
  # The installed game in a window on a virtual X server: its class must be
  # the desktop entry's StartupWMClass and it must carry the icon.
  want="$(sed -n 's/^StartupWMClass=//p' "$root/$datadir/applications/$id.desktop")"
  home="$scratch/home"
  mkdir -p "$home"
  cat >"$scratch/probe.sh" <<'PROBE'
"$@" --seed 1 --ticks 3000 >"$LOG" 2>&1 &
game=$!
# The window exists a moment before its class and icon are set: wait for both.
props=""
for _ in $(seq 300); do
  win="$(xwininfo -root -tree 2>/dev/null | awk '/"Zarvex"/ {print $1; exit}')"
  if [ -n "$win" ]; then
    props="$(xprop -id "$win" WM_CLASS _NET_WM_ICON 2>/dev/null | head -2)"
    echo "$props" | grep -q '^WM_CLASS(STRING) = ' && echo "$props" | grep -q '^_NET_WM_ICON(CARDINAL) = ' && break
  fi
  sleep 0.1
done
[ -n "$props" ] && echo "$props"
# The logo refuses a close request, so the end is not asked for.
kill -KILL "$game" 2>/dev/null
wait "$game" 2>/dev/null
exit 0
PROBE
  props="$(LOG="$scratch/game.log" HOME="$home" XDG_DATA_HOME="$home/xdg" SDL_AUDIODRIVER=dummy \
    xvfb-run -a bash "$scratch/probe.sh" "$root/$bindir/zarvex")"
  echo "$props"
  [ -n "$props" ] || { cat "$scratch/game.log"; fail "no window of the installed game appeared"; }
  echo "$props" | grep -qx "WM_CLASS(STRING) = \"$want\", \"$want\"" || fail "the window's class is not $want"
  echo "$props" | grep -q "_NET_WM_ICON(CARDINAL) = .*Icon (128 x 128)" || fail "the window has no 128x128 icon"
  ;;
*)
  fail "unknown check $check"
  ;;
esac
