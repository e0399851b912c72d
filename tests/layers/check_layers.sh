#!/usr/bin/env bash
# Checks that the folders' includes point down only. Each folder may include itself and:
#
#   app/        the desktop application: machine/noxa.h, and nothing else of the machine
#   system/     dispatcher, boot, chip-page decoding, runtime interface: os/, chips/, machine/
#   os/         the OS emulation: chips/, machine/
#   chips/      the custom chips and CIAs: machine/ (the frame end reaches the OS through a hook)
#   machine/    the machine core (CPU record, memory, exceptions, the kit): nothing
#   game/       the translated game, standing on the kit: machine/, and os/hle.h for the one data fix
#
# Nothing below app/ includes app/. tools/, tests/ and bench/ are not checked. Every project include is
# written from the project root: an include with "../" in it is refused, as it could step around the rules.
#
# Usage: check_layers.sh ROOT      checks the tree at ROOT; exit status 1 and one line per violation
#        check_layers.sh --self-test   runs the check on small trees with known answers
set -uo pipefail

LAYERED=(machine chips os system game app)
PROJECT_DIRS=(machine chips os system game app tools tests bench)
# A line of grep -n output holding an include: its number and the included path.
INCLUDE_RE='^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*)[">]'

# allowed FOLDER INCLUDE: 0 when a file in FOLDER may include the project path INCLUDE.
allowed() {
  local folder=$1 inc=$2 top=${2%%/*}
  case $folder in
    machine) [[ $top == machine ]] ;;
    chips) [[ $top == machine || $top == chips ]] ;;
    os) [[ $top == machine || $top == chips || $top == os ]] ;;
    system) [[ $top == machine || $top == chips || $top == os || $top == system ]] ;;
    game) [[ $top == machine || $top == game || $inc == os/hle.h ]] ;;
    app) [[ $top == app || $inc == machine/noxa.h ]] ;;
    *) return 1 ;;
  esac
}

rule() {
  case $1 in
    machine) echo "machine/ includes only machine/" ;;
    chips) echo "chips/ may include only machine/ and chips/" ;;
    os) echo "os/ may include only machine/, chips/ and os/" ;;
    system) echo "system/ may include only machine/, chips/, os/ and system/" ;;
    game) echo "game/ may include only machine/, game/ and os/hle.h" ;;
    app) echo "app/ reaches the machine only through machine/noxa.h" ;;
  esac
}

is_project_path() {
  local top=${1%%/*} d
  [[ $1 == */* ]] || return 1
  for d in "${PROJECT_DIRS[@]}"; do [[ $top == "$d" ]] && return 0; done
  return 1
}

check_tree() {
  local root=$1 bad=0 folder file line num inc
  for folder in "${LAYERED[@]}"; do
    [[ -d $root/$folder ]] || continue
    while IFS= read -r -d '' file; do
      while IFS= read -r line; do
        [[ $line =~ $INCLUDE_RE ]] || continue
        num=${BASH_REMATCH[1]}
        inc=${BASH_REMATCH[2]}
        if [[ $inc == *../* ]]; then
          echo "${file#"$root"/}:$num: includes $inc: project includes are written from the project root"
          bad=1
        elif is_project_path "$inc" && ! allowed "$folder" "$inc"; then
          echo "${file#"$root"/}:$num: includes $inc: $(rule "$folder")"
          bad=1
        fi
      done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file")
    done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \
               -o -name '*.inc' \) -print0)
  done
  return $bad
}

self_test() {
  local failures=0 expect folder inc status
  tmp=$(mktemp -d) || exit 2
  trap 'rm -rf "$tmp"' EXIT
  # FOLDER INCLUDE EXPECTED (0 passes, 1 fails)
  local cases=(
    "machine machine/cpu.h 0"
    "machine chips/hw.h 1"
    "machine os/hle.h 1"
    "machine system/dispatch.h 1"
    "machine game/image.h 1"
    "machine app/input.h 1"
    "chips machine/cpu.h 0"
    "chips machine/noxa.h 0"
    "chips chips/cia.h 0"
    "chips os/hle.h 1"
    "chips system/dispatch.h 1"
    "chips app/window.h 1"
    "os chips/hw.h 0"
    "os machine/runtime.h 0"
    "os system/dispatch.h 1"
    "os app/settings.h 1"
    "system os/hle.h 0"
    "system chips/cia.h 0"
    "system app/launch.h 1"
    "system game/regions.h 1"
    "game machine/tx.h 0"
    "game os/hle.h 0"
    "game os/screens.h 1"
    "game chips/hw.h 1"
    "game system/dispatch.h 1"
    "app machine/noxa.h 0"
    "app app/present/present.h 0"
    "app machine/cpu.h 1"
    "app chips/hw.h 1"
    "app system/dispatch.h 1"
    "chips ../os/hle.h 1"
    "os cstdint 0"
    "machine gtest/gtest.h 0"
  )
  local c
  for c in "${cases[@]}"; do
    read -r folder inc expect <<<"$c"
    rm -rf "$tmp/tree" && mkdir -p "$tmp/tree/$folder"
    printf '#include <cstdint>\n#include "%s"\n' "$inc" >"$tmp/tree/$folder/unit.cpp"
    check_tree "$tmp/tree" >/dev/null
    status=$?
    if [[ $status -ne $expect ]]; then
      echo "self-test: $folder/ including $inc: expected status $expect, got $status"
      failures=1
    fi
  done
  # Angle brackets and spaces after the hash are includes too.
  rm -rf "$tmp/tree" && mkdir -p "$tmp/tree/chips"
  printf '#  include <os/hle.h>\n' >"$tmp/tree/chips/unit.h"
  if check_tree "$tmp/tree" >/dev/null; then
    echo "self-test: an include written as '#  include <os/hle.h>' was not seen"
    failures=1
  fi
  # The report names the file, the line and the rule.
  rm -rf "$tmp/tree" && mkdir -p "$tmp/tree/chips/sub"
  printf '// x\n#include "os/hle.h"\n' >"$tmp/tree/chips/sub/raster.cpp"
  local out
  out=$(check_tree "$tmp/tree")
  if [[ $out != "chips/sub/raster.cpp:2: includes os/hle.h: chips/ may include only machine/ and chips/" ]]; then
    echo "self-test: unexpected report: $out"
    failures=1
  fi
  [[ $failures -eq 0 ]] && echo "self-test passed"
  return $failures
}

if [[ ${1:-} == --self-test ]]; then
  self_test
  exit $?
fi
if [[ $# -ne 1 || ! -d $1 ]]; then
  echo "usage: $0 ROOT | --self-test" >&2
  exit 2
fi
if check_tree "$1"; then
  echo "includes point down only"
  exit 0
fi
exit 1
