#!/usr/bin/env bash
# A windowed run on a virtual X display, driven by real X input: a click on the play control and
# a drag to the right. Passes when the run started (the runner is in its Move state) and moved
# right, and the window's last frame was written.
#   windowed_xvfb_test.sh RUNSHOT OUTDIR
set -euo pipefail
runshot="$1"
out="$2"
mkdir -p "$out"
display=":$((90 + RANDOM % 500))"
Xvfb "$display" -screen 0 720x1100x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

rm -f "$out/report.json" "$out/window.png"
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "$runshot" --fresh --max-seconds 10 --width 540 --height 960 \
  --report "$out/report.json" --screenshot "$out/window.png" 2>"$out/stderr.txt" &
game=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --sync --onlyvisible --name Runshot 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no Runshot window appeared"; cat "$out/stderr.txt"; exit 1; }
xdotool windowmove "$window" 0 0
# The boot screen first, then the game scene with its play control.
sleep 3
# The play control sits at the bottom centre of the 540x960 window, its middle 50 above the edge.
xdotool mousemove --window "$window" 270 910 click 1
sleep 0.5
# A drag to the right, in small steps as a hand would.
xdotool mousemove --window "$window" 270 600 mousedown 1
for x in $(seq 270 6 420); do xdotool mousemove --window "$window" "$x" 600; sleep 0.02; done
xdotool mouseup 1
wait $game
python3 - "$out/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["playerState"] == "Move", r["playerState"]
assert r["player"]["x"] > 0.5, r["player"]["x"]
print("windowed run: state", r["playerState"], "x", round(r["player"]["x"], 2), "z", round(r["player"]["z"], 1))
PY
test -s "$out/window.png"
