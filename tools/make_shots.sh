#!/usr/bin/env bash
# Remakes the README's pictures: each program runs headless with a short script of its
# own, in a scratch folder, and the shots it takes are copied to OUT_DIR.
#
#   tools/make_shots.sh [OUT_DIR]      OUT_DIR: docs/ of the repository by default
#
# The programs come from build/bin (./run or ./test builds them), or from the folder
# SUITE_BIN names. The shots of 8-bit screens are paletted PNG files, as the headless
# front end writes them.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs}
bin=${SUITE_BIN:-$root/build/bin}
mkdir -p "$out"
out=$(cd "$out" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Key lines that paint a picture on a grid editor whose cursor starts at the top left
# cell: one string per row, "X" a painted cell; the cursor walks each row and comes back.
paint_rows() {
  local row keys i
  for row in "$@"; do
    keys=""
    for ((i = 0; i < ${#row}; i++)); do
      [ "${row:i:1}" = X ] && keys+=" SPACE"
      keys+=" RIGHT"
    done
    echo "key$keys"
    keys=""
    for ((i = 0; i < ${#row}; i++)); do keys+=" LEFT"; done
    echo "key DOWN$keys"
  done
}

# Mouse lines that click the left button on every "X" cell of a grid of 10-pixel cells
# whose top left cell's centre is at (X0, Y0): click_cells X0 Y0 ROW...
click_cells() {
  local x0=$1 y0=$2 row x y=0
  shift 2
  for row in "$@"; do
    for ((x = 0; x < ${#row}; x++)); do
      [ "${row:x:1}" = X ] || continue
      printf 'mouse %d %d\nwait 50ms\nclick left\nwait 100ms\n' $((x0 + 10 * x)) $((y0 + 10 * y))
    done
    y=$((y + 1))
  done
}

# run NAME PROGRAM [ARGS...]: PROGRAM headless in a fresh folder with the script on
# standard input; every shot it took goes to OUT_DIR.
run() {
  local name=$1 prog=$2
  shift 2
  local dir=$scratch/$name
  mkdir -p "$dir"
  cat >"$dir/shots.script"
  [ -n "${setup:-}" ] && cp "$setup" "$dir/"
  local status=0
  (cd "$dir" && DOSPC_FRONTEND=headless DOSPC_SCRIPT=shots.script DOSPC_TIMEOUT=60 \
    "$bin/$prog" "$@" >/dev/null 2>"$dir/stderr.txt") || status=$?
  # A script that ends with quit ends the program as closing its window does.
  if [ "$status" -ne 0 ]; then
    echo "make_shots: $prog ended with status $status: $(head -c 300 "$dir/stderr.txt")" >&2
    return 1
  fi
  local shot
  for shot in $(grep -o '^shot .*' "$dir/shots.script" | cut -c6-); do
    [ -s "$dir/$shot" ] || { echo "make_shots: $prog wrote no $shot" >&2; return 1; }
    cp "$dir/$shot" "$out/$shot"
    echo "$out/$shot"
  done
}

run pixmold pixmold <<SCRIPT
wait 7s
shot pixmold-title.png
key ENTER
wait 9s
shot pixmold-menu.png
key N
wait 5s
type 12
key ENTER
type 10
key ENTER
type ship
key ENTER
wait 2s
key ENTER
wait 6s
# Colour 44 (yellow) in the palette square, then the drawing cursor.
key RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT DOWN DOWN
key F5
$(paint_rows ....XXXX.... ...XXXXXX... ..XX.XX.XX.. XXXXXXXXXXXX .X..X..X..X. ..X......X..)
wait 1s
shot pixmold-editor.png
quit
SCRIPT

run pmhelp pmhelp <<'SCRIPT'
wait 4s
shot pmhelp-menu.png
key 1
wait 4s
shot pmhelp-page.png
quit
SCRIPT

setup=$root/data/pm2logo.bmp run tvview tvview PM2LOGO.BMP <<'SCRIPT'
wait 3s
shot tvview.png
quit
SCRIPT

# The main screen with the File menu held open, then Setup > Library: the components.
run tvbuild tvbuild <<'SCRIPT'
wait 1s
mouse 20 10
press left
wait 1s
mouse 60 45
wait 300ms
shot tvbuild-menu.png
mouse 300 300
wait 100ms
release left
wait 300ms
mouse 80 10
press left
wait 1s
mouse 80 48
wait 300ms
release left
wait 1s
mouse 600 440
wait 300ms
shot tvbuild-components.png
quit
SCRIPT

# An arrow in yellow (colour 14, picked with the right button from the palette strip),
# then T: the painted image becomes the live pointer.
run ptredit ptredit <<SCRIPT
wait 500ms
shot ptredit-title.png
key SPACE
wait 300ms
mouse 420 302
wait 50ms
click right
wait 100ms
$(click_cells 25 25 X XX XXX XXXX XXXXX XXXXXX XXXXXXX XXXXXXXX XXXXX XX.XX X...XX ....XX .....XX .....XX)
key T
wait 100ms
mouse 470 150
wait 300ms
shot ptredit.png
quit
SCRIPT

run mousedemo mousedemo <<'SCRIPT'
wait 2s
mouse 300 200
click left
mouse 500 380
click left
mouse 420 300
wait 500ms
shot mousedemo.png
quit
SCRIPT
