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
shot climb --fresh --level 11 --autoplay --max-seconds 14
shot finish --fresh --level 7 --autoplay --max-seconds 16
shot win --fresh --level 7 --autoplay --max-seconds 18
shot tally --fresh --level 7 --autoplay --max-seconds 20
shot wheel --fresh --level 7 --autoplay --max-seconds 21

build/runshot_levelreport assets/Levels --out "$work/report" >/dev/null
cp "$work/report.png" "$out/difficulty.png"
echo "$out/difficulty.png"
