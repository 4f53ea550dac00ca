#!/usr/bin/env bash
# A windowed run on a virtual X display without a window manager, driven by real X input.
#  1. Fullscreen on and off (F11 twice): the start screen must look as it did before, in fullscreen
#     and after it; then a click on the play control starts the run and a drag steers it right.
#     The window is remembered at its own size, not the screen's.
#  2. A remembered place off the display, and larger than it, opens whole on the display.
# Every wait is for something to happen (a window, a picture, a log line), within one generous limit
# for the whole test, so that a slow or busy machine passes too.
#   windowed_xvfb_test.sh RUNSHOT OUTDIR
set -euo pipefail
runshot="$1"
out="$2"
frame="$(dirname "$0")/xvfb_frame.py"
rm -rf "$out"
mkdir -p "$out/screen"
data="$out/data"
deadline=$((SECONDS + 120))
screen_w=720
screen_h=1100
# Where the window is put (not 0,0: SDL 2.26 takes a first move to 0,0 for no move at all).
wx=20
wy=30

game=""
xvfb=""
cleanup() {
  [ -z "$game" ] || kill "$game" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  for f in "$out"/stderr*.txt "$data/runshot.log"; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}
# wait_for WHAT COMMAND...: runs COMMAND until it succeeds.
wait_for() {
  local what="$1"
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}
setting() {
  python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute(
"SELECT value FROM settings WHERE key = ?", (sys.argv[2],)).fetchone()[0])' "$data/settings.db" "$1"
}

# Xvfb picks a free display itself and says which; its screen is kept in a file we can read.
exec 3>"$out/display"
Xvfb -displayfd 3 -fbdir "$out/screen" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
wait_for "Xvfb to start" test -s "$out/display"
export DISPLAY=":$(cat "$out/display")"
fb="$out/screen/Xvfb_screen0"
wait_for "the X display" xdotool getmouselocation

start_game() {  # start_game STDERR: a windowed run on $data, ended by a signal
  env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "$runshot" --data-dir "$data" "${@:2}" 2>"$1" &
  game=$!
  wait_for "the Runshot window" xdotool search --onlyvisible --name Runshot
  window=$(xdotool search --onlyvisible --name Runshot | head -1)
}
end_game() {  # asks the game to quit, as closing the window does, and waits for it
  kill -TERM "$game"
  local status=0
  wait "$game" || status=$?
  game=""
  [ "$status" -eq 0 ] || fail "the game exited with $status"
}
log_says() { grep -q "$1" "$data/runshot.log" 2>/dev/null; }
# A strip of the play control above its text, at the bottom centre of the 540x960 window.
play_showing() { python3 "$frame" colour "$fb" $((wx + 180)) $((wy + 877)) 180 10 00B894; }
play_gone() { ! play_showing; }
shot() { python3 "$frame" next "$fb" "$wx" "$wy" 540 960 "$out/$1.ppm" || fail "no new frame for $1"; }

# --- 1. Fullscreen and back, then a click and a drag --------------------------------------------
start_game "$out/stderr.txt" --width 540 --height 960 --report "$out/report.json" --screenshot "$out/window.png"
xdotool windowmove "$window" "$wx" "$wy"
# The boot screen first, then the game scene with its play control.
wait_for "the play control" play_showing
shot before
xdotool key --window "$window" F11
wait_for "fullscreen" log_says "window: fullscreen"
shot fullscreen
xdotool key --window "$window" F11
wait_for "the window back" log_says "window: windowed"
shot after
python3 "$frame" same "$out/before.ppm" "$out/fullscreen.ppm" || fail "the layout changed in fullscreen"
python3 "$frame" same "$out/before.ppm" "$out/after.ppm" || fail "the layout changed after fullscreen"

xdotool mousemove --window "$window" 270 910 click 1
wait_for "the run to start" play_gone
# A drag to the right, in small steps as a hand would.
xdotool mousemove --window "$window" 270 600 mousedown 1
for x in $(seq 270 6 420); do xdotool mousemove --window "$window" "$x" 600; sleep 0.02; done
xdotool mouseup 1
# A few frames after the drag, so that it has all been seen.
shot running
shot running
end_game
python3 - "$out/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["playerState"] == "Move", r["playerState"]
assert r["player"]["x"] > 0.5, r["player"]["x"]
print("windowed run: state", r["playerState"], "x", round(r["player"]["x"], 2), "z", round(r["player"]["z"], 1))
PY
test -s "$out/window.png" || fail "no screenshot"
placed="$(setting WindowX),$(setting WindowY) $(setting WindowWidth)x$(setting WindowHeight) $(setting WindowFullscreen)"
[ "$placed" = "$wx,$wy 540x960 0" ] || fail "remembered the window as $placed, not $wx,$wy 540x960 windowed"

# --- 2. A remembered place off the display, larger than it ----------------------------------------
python3 - "$data/settings.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key, value in (("WindowX", 5000), ("WindowY", -3000), ("WindowWidth", 2000), ("WindowHeight", 3000)):
    db.execute("UPDATE settings SET value = ? WHERE key = ?", (value, key))
db.commit()
PY
start_game "$out/stderr-placed.txt"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "a window remembered at 5000,-3000 2000x3000 opened at $X,$Y ${WIDTH}x$HEIGHT"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le $screen_w ] && [ $((Y + HEIGHT)) -le $screen_h ] ||
  fail "the window is not whole on the ${screen_w}x$screen_h display"
end_game
