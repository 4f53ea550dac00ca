#!/usr/bin/env bash
# The level editor's window on a virtual X display without a window manager, driven by real X
# input: a template chosen in the palette and placed by a click on the map, saved with Ctrl+S; the
# object dragged along the track and saved again; Ctrl+Z and Ctrl+Y, each saved. Every step is
# read back from the saved level file. A picture of the window with the moved object is left in
# OUTDIR/editor.ppm for a person to look at.
#   editor_xvfb_test.sh RUNSHOT OUTDIR
set -euo pipefail
runshot="$1"
out="$2"
frame="$(dirname "$0")/xvfb_frame.py"
rm -rf "$out"
mkdir -p "$out/screen" "$out/levels"
deadline=$((SECONDS + 120))
wx=20
wy=30
level="$out/levels/Level 4.json"

editor=""
xvfb=""
cleanup() {
  [ -z "$editor" ] || kill "$editor" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  [ -f "$out/stderr.txt" ] && { echo "--- stderr"; cat "$out/stderr.txt"; }
  [ -f "$level" ] && { echo "--- $level"; cat "$level"; }
  exit 1
}
wait_for() {
  local what="$1"
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}
# The saved level's objects, one "TEMPLATE Z X" line each.
objects() {
  python3 - "$level" <<'PY'
import json, sys
for o in json.load(open(sys.argv[1]))["levelObjects"]:
    p = o["RootTransfrom"]["LocalPosition"]
    print(o["Object"], p["z"], p["x"])
PY
}
# Two new frames drawn after an input: the editor has seen it (a busy machine may draw slowly, and
# two clicks within one frame would count as one).
settle() { python3 "$frame" next "$fb" "$wx" "$wy" 1280 800 "$out/settle.ppm" || fail "the window stopped drawing"; }
saved_is() { [ "$(objects 2>/dev/null)" = "$1" ]; }
save() {  # save EXPECTED: Ctrl+S, then the file must say EXPECTED
  xdotool key --window "$window" ctrl+s
  wait_for "the saved level to read '$1'" saved_is "$1"
}

exec 3>"$out/display"
Xvfb -displayfd 3 -fbdir "$out/screen" -screen 0 1320x860x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
wait_for "Xvfb to start" test -s "$out/display"
export DISPLAY=":$(cat "$out/display")"
fb="$out/screen/Xvfb_screen0"
wait_for "the X display" xdotool getmouselocation

# No Level 4 in the folder: a new level, saved as Level 4.
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "$runshot" --editor --levels "$out/levels" --level 4 \
  2>"$out/stderr.txt" &
editor=$!
until xdotool search --onlyvisible --name "level editor" >/dev/null 2>&1; do
  kill -0 "$editor" 2>/dev/null || fail "the editor ended before its window showed"
  [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for the editor window"
  sleep 0.1
done
window=$(xdotool search --onlyvisible --name "level editor" | head -1)
xdotool windowmove "$window" "$wx" "$wy"
python3 "$frame" next "$fb" "$wx" "$wy" 1280 800 "$out/start.ppm" || fail "the window draws nothing"

# The palette's third row is MultiplierGate; then a click on the map places one there.
xdotool mousemove --window "$window" 1040 131
settle
xdotool click 1
settle
xdotool mousemove --window "$window" 150 300
settle
xdotool click 1
settle
xdotool key --window "$window" ctrl+s
wait_for "the first save" test -s "$level"
placed=$(objects)
read -r name z0 x0 <<<"$placed"
[ "$name" = MultiplierGate ] || fail "placed '$placed', not a MultiplierGate"

# A drag up the track and to the right, in small steps as a hand would.
xdotool mousemove --window "$window" 150 300
settle
xdotool mousedown 1
settle
for step in $(seq 1 20); do
  xdotool mousemove --window "$window" $((150 + step * 5 / 2)) $((300 - step * 5))
  sleep 0.03
done
settle
xdotool mouseup 1
settle
xdotool key --window "$window" ctrl+s
wait_for "the moved object saved" bash -c "! [ \"\$(python3 -c 'import json,sys; o=json.load(open(sys.argv[1]))[\"levelObjects\"][0][\"RootTransfrom\"][\"LocalPosition\"]; print(o[\"z\"], o[\"x\"])' '$level')\" = '$z0 $x0' ]"
moved=$(objects)
python3 - "$z0" "$x0" "$moved" <<'PY' || fail "the drag gave '$moved' from z $z0 x $x0"
import sys
z0, x0 = float(sys.argv[1]), float(sys.argv[2])
name, z, x = sys.argv[3].split()
z, x = float(z), float(x)
# 100 px up and 50 px right on a map of about 28 px a metre, snapped to half metres.
assert name == "MultiplierGate" and 3.0 <= z - z0 <= 4.0 and 1.5 <= x - x0 <= 2.0, (z - z0, x - x0)
assert z * 2 == round(z * 2) and x * 2 == round(x * 2), "not on the half-metre grid"
print(f"placed at z {z0} x {x0}, dragged to z {z} x {x}")
PY

xdotool key --window "$window" ctrl+z
save "$placed"
xdotool key --window "$window" ctrl+y
save "$moved"
python3 "$frame" next "$fb" "$wx" "$wy" 1280 800 "$out/editor.ppm" || fail "no picture of the moved object"
xdotool key --window "$window" ctrl+z
xdotool key --window "$window" ctrl+z
save ""

kill -TERM "$editor"
status=0
wait "$editor" || status=$?
editor=""
[ "$status" -eq 0 ] || fail "the editor exited with $status"
echo "editor: placed, dragged, undone and redone, each saved"
