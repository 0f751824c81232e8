#!/usr/bin/env bash
# Checks every C++ source and header of ours against .clang-format without
# changing anything: lists the files clang-format would change and fails if
# there is one. Works from any directory; checks the tree this script lives
# in, or the tree given as the first argument (which must hold .clang-format).
#   scripts/format-check.sh [ROOT]
# CLANG_FORMAT names another binary (default: clang-format, Debian's package,
# version 14: other versions may format a few constructs differently).
set -euo pipefail

root="${1:-$(dirname "$0")/..}"
if [ ! -d "$root" ]; then
  echo "format-check: no such folder: $root" >&2
  exit 2
fi
cd "$root"
if [ ! -f .clang-format ]; then
  echo "format-check: no .clang-format in $(pwd)" >&2
  exit 2
fi

cf="${CLANG_FORMAT:-clang-format}"
if ! command -v "$cf" >/dev/null 2>&1; then
  echo "format-check: $cf not found (Debian package clang-format; scripts/setup.sh installs it)" >&2
  exit 2
fi

# Our source folders; build trees and data live elsewhere.
dirs=(platform core controls persistence gameplay actors screens shell tests bench fuzz tools server)
present=()
for d in "${dirs[@]}"; do
  [ -d "$d" ] && present+=("$d")
done
if ((${#present[@]} == 0)); then
  echo "format-check: none of the source folders is in $(pwd)" >&2
  exit 2
fi

list="$(mktemp)"
bad="$(mktemp)"
trap 'rm -f "$list" "$bad"' EXIT
find "${present[@]}" -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.h' -o -name '*.hpp' \) \
  -print0 | sort -z >"$list"
count="$(tr -cd '\0' <"$list" | wc -c)"

# One clang-format run per file, several at once; a file is named when its
# run fails (a difference, or a file it cannot read or parse).
jobs="$(nproc 2>/dev/null || echo 2)"
export cf
xargs -0 -r -n 1 -P "$jobs" sh -c '"$cf" --style=file --dry-run -Werror "$1" >/dev/null 2>&1 || printf "%s\n" "$1"' _ \
  <"$list" | sort >"$bad"

if [ -s "$bad" ]; then
  echo "format-check: $(wc -l <"$bad") of $count files differ from .clang-format ($("$cf" --version)):" >&2
  sed 's/^/  /' "$bad" >&2
  echo "format-check: fix with: $cf -i <file>..." >&2
  exit 1
fi
echo "format-check: all $count files match .clang-format" >&2
