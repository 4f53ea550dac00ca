#!/usr/bin/env bash
# Makes the README's pictures with the game's own commands, into docs/shots/: every screen a
# player meets (the shop, a run, a gate row, a climb, the finish row, the win, the tally, the
# wheel) and the difficulty curve of the packaged levels. Run after scripts/build.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/runshot
out=docs/shots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen
mkdir -p "$out"

shot() {
    local name=$1
    shift
    "$game" --headless --seed 7 "$@" --screenshot "$out/$name.png" --report /dev/null >/dev/null
    echo "$out/$name.png"
}

# The shop shows from the second level on: a store that has played three levels.
"$game" --headless --seed 7 --data-dir "$work/store" --autoplay --runs 3 --max-seconds 600 \
    --report /dev/null >/dev/null
shot shop --data-dir "$work/store" --max-seconds 1
shot run --fresh --level 2 --autoplay --max-seconds 1.3
shot gates --fresh --level 7 --autoplay --max-seconds 10
shot climb --fresh --level 11 --autoplay --max-seconds 15.4

# The end of level 7, timed from its own runs. The built-in player presses NEXT as soon as the
# win card shows, so the card itself is taken from a run that keeps to the middle and presses
# nothing.
seconds() {
    "$game" --headless --seed 7 --fresh --level 7 "$@" --report - 2>/dev/null |
        python3 -c 'import json, sys; print(json.load(sys.stdin)["seconds"])'
}
at() { python3 -c "print(max(0.1, $1))"; }
printf '0 0\n' >"$work/middle.steer"
stop=$(seconds --autoplay --until stop)
tally=$(seconds --autoplay --until tally)
middleStop=$(seconds --steer "$work/middle.steer" --until stop)
shot finish --fresh --level 7 --autoplay --max-seconds "$(at "$stop - 1.2")"
shot win --fresh --level 7 --steer "$work/middle.steer" --max-seconds "$(at "$middleStop + 2.3")"
shot tally --fresh --level 7 --autoplay --max-seconds "$(at "$tally")"
shot wheel --fresh --level 7 --autoplay --max-seconds "$(at "$tally + 1.0")"

build/runshot_levelreport assets/Levels --out "$work/report" >/dev/null
cp "$work/report.png" "$out/difficulty.png"
echo "$out/difficulty.png"
