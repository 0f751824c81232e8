#!/usr/bin/env bash
# Installs what is missing, builds, generates the data and runs the game.
# Arguments go to the game; set-up output goes to stderr. The game is run from
# the caller's folder so that file paths given to it are the caller's.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"
exec "$here/${ZARVEX_BUILD_DIR:-build}/game/zarvex" "$@"
