#!/usr/bin/env bash
# The balance figures of the packaged levels, as the built-in player plays them:
#   - each level alone from a fresh store (runshot_levelreport, SEEDS seeds): the median finish
#     slot, the share of blocks, weapon blocks and enemies destroyed of those placed, and what the
#     last ten levels earn against the first ten (mean money per level);
#   - the 30-level campaign from a fresh folder (--autoplay --runs 30) for each campaign seed: the
#     median finish slot, the median of the last ten levels and the best.
# Slots are the report's finishSlot, counting from 0 (the slot's number on the track is one more).
#
#   tools/balance_figures.sh [BUILD] [LEVELS] [SEEDS] [CAMPAIGN_SEEDS...]
#   (default: build, assets/Levels, 3 seeds, campaign seeds 1 2 3)
# Writes its tables under $OUT (default a fresh folder under /tmp) and prints the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
levels="${2:-assets/Levels}"
seeds="${3:-3}"
shift $(($# < 3 ? $# : 3))
campaign=("$@")
[ ${#campaign[@]} -gt 0 ] || campaign=(1 2 3)
out="${OUT:-$(mktemp -d /tmp/balance-figures.XXXXXX)}"
mkdir -p "$out"

status=0
"$build/runshot_levelreport" "$levels" --seeds "$seeds" --jobs "$(nproc)" --out "$out/levels" >/dev/null || status=$?
for s in "${campaign[@]}"; do
    data="$(mktemp -d)"
    "$build/runshot" --headless --autoplay --runs 30 --seed "$s" --levels "$levels" --data-dir "$data" \
        --report "$out/campaign_$s.json" >/dev/null 2>&1 || status=$?
    rm -rf "$data"
done

python3 - "$out" "${campaign[@]}" <<'EOF'
import csv, json, statistics, sys
out, seeds = sys.argv[1], sys.argv[2:]
rows = list(csv.DictReader(open(f"{out}/levels.csv")))
slots = [int(r["slot"]) for r in rows]
destroyed = sum(int(r[k + "_destroyed"]) for r in rows for k in ("blocks", "weapon_blocks", "enemies"))
placed = sum(int(r[k + "_placed"]) for r in rows for k in ("blocks", "weapon_blocks", "enemies"))
levels = sorted({int(r["level"]) for r in rows})
money = {l: statistics.mean(int(r["money"]) for r in rows if int(r["level"]) == l) for l in levels}
first, last = levels[:10], levels[-10:]
ratio = statistics.mean(money[l] for l in last) / max(1e-9, statistics.mean(money[l] for l in first))
print(f"fresh store: median slot {statistics.median(slots):g}, destroyed {destroyed} of {placed} "
      f"({100.0 * destroyed / max(1, placed):.0f} %), last ten earn {ratio:.2f}x the first ten, "
      f"{sum(r['result'] != 'won' for r in rows)} runs not won")
for s in seeds:
    runs = json.load(open(f"{out}/campaign_{s}.json")).get("runs", [])
    cs = [r["finishSlot"] for r in runs]
    if not cs:
        print(f"campaign seed {s}: no runs")
        continue
    print(f"campaign seed {s}: {len(cs)} levels, median slot {statistics.median(cs):g}, last ten "
          f"{statistics.median(cs[-10:]):g}, best {max(cs)}; slots {' '.join(map(str, cs))}")
EOF
echo "tables in $out"
exit "$status"
