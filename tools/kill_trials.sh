#!/usr/bin/env bash
# Fault trials of the settings store: runs the game headless again and again on one data folder,
# kills each run with SIGKILL at a random moment, and checks after every kill that settings.db
# passes SQLite's integrity check, was not moved aside, and that the stored level number and
# upgrade levels never went backwards, nor the money unless an upgrade was bought with it; that
# every upgrade's stored value is the one of its stored level (a purchase is whole), and that the
# money plus the prices of the levels bought since the last trial never fell (nothing lost).
#
#   tools/kill_trials.sh [TRIALS] [RUNSHOT]     (default: 100 trials of build/runshot)
#   KILL_AT=purchase|tally|claim|reload tools/kill_trials.sh 20
#
# Each run plays with the built-in player (coins are picked up and saved at once) for up to
# 600 s of game time; the kill comes 0.05 to 2.5 s of real time after the start. With KILL_AT it
# comes at a chosen moment instead, seen in the run's analytics.jsonl (the game has no hook for
# it): a few milliseconds after the first to fifth upgrade bought (purchase), after a level won
# (tally: the level advance and the stair bonus), or later after it, in the bonus wheel (claim)
# and at the scene's reload (reload). Exits 1 on the first fault, naming the trial;
# KILL_TRIALS_SEED fixes the random moments.
set -euo pipefail
cd "$(dirname "$0")/.."
trials="${1:-100}"
runshot="${2:-build/runshot}"
RANDOM="${KILL_TRIALS_SEED:-$$}"
command -v sqlite3 >/dev/null || { echo "kill_trials: needs the sqlite3 program (scripts/setup trials)" >&2; exit 2; }
[ -x "$runshot" ] || { echo "kill_trials: no program at $runshot (run scripts/build)" >&2; exit 2; }

data="$(mktemp -d "${TMPDIR:-/tmp}/runshot-kill-trials-XXXXXX")"
trap 'rm -rf "$data"' EXIT
store="$data/settings.db"

# A stored integer, or the game's default when the key is not there yet.
setting() {
  local value
  value="$(sqlite3 "$store" "SELECT value FROM settings WHERE key = '$1'")"
  echo "${value:-$2}"
}

fail() {
  echo "kill_trials: trial $1: $2 (data folder kept: $data)" >&2
  trap - EXIT
  exit 1
}

killed=0
finished=0
money=50
level=0
upgrades=0
firstMoney=""
# The four upgrade levels summed: the built-in player buys upgrades between levels, the one thing
# that may take money away.
upgrade_levels() {
  echo $(($(setting Height_Level 0) + $(setting Range_Level 0) + $(setting Income_Level 0) +
    $(setting FireRate_Level 0)))
}
moment="${KILL_AT:-}"
case "$moment" in
  "") ;;
  purchase) pattern='_Upgrade"' low=0 high=2 ;;
  tally) pattern='"level_completed"' low=0 high=2 ;;
  claim) pattern='"level_completed"' low=2 high=10 ;;
  reload) pattern='"level_completed"' low=8 high=25 ;;
  *) echo "kill_trials: KILL_AT is purchase, tally, claim or reload" >&2; exit 2 ;;
esac
analytics="$data/analytics.jsonl"
events() {
  local n
  n="$(grep -c -- "$pattern" "$analytics" 2>/dev/null)" || true
  echo "${n:-0}"
}

# Upgrade U's value at level L (1 up) and the price of level L (0 up), from its data file.
upgrade_field() {
  sqlite3 :memory: "SELECT coalesce(json_extract(readfile('assets/Data/Upgrade$1.json'),
    '\$.defaultUpgradeData[$2].$3'), 0)"
}
upgrade_value() { upgrade_field "$1" $(($2 - 1)) Value; }
upgrade_price() { upgrade_field "$1" "$2" Price; }
names=(Height Range Income FireRate)
declare -A lastLevels=([Height]=0 [Range]=0 [Income]=0 [FireRate]=0)
hits=0
for ((trial = 1; trial <= trials; trial++)); do
  before=0
  [ -z "$moment" ] || before="$(events)"
  "$runshot" --headless --data-dir "$data" --seed "$trial" --autoplay --runs 10 --max-seconds 600 \
    >/dev/null 2>&1 &
  pid=$!
  if [ -z "$moment" ]; then
    delay="$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.05 + 2.45 * r / 32767 }')"
    sleep "$delay"
  else
    nth=$((1 + RANDOM % 5))
    delay="$(awk -v r="$RANDOM" -v l="$low" -v h="$high" 'BEGIN { printf "%.4f", (l + (h - l) * r / 32767) / 1000 }')"
    while kill -0 "$pid" 2>/dev/null && [ "$(events)" -lt $((before + nth)) ]; do :; done
    kill -0 "$pid" 2>/dev/null && hits=$((hits + 1))
    sleep "$delay"
    delay="$delay s after event $nth ($moment)"
  fi
  if kill -KILL "$pid" 2>/dev/null; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
  wait "$pid" 2>/dev/null || true

  [ -e "$store" ] || continue  # killed before the store was made
  [ -n "$(sqlite3 "$store" "SELECT 1 FROM sqlite_master WHERE name = 'settings'")" ] || continue
  if ls "$data" | grep -q "corrupt"; then fail "$trial" "settings.db was moved aside"; fi
  verdict="$(sqlite3 "$store" "PRAGMA integrity_check" 2>&1)" || true
  [ "$verdict" = "ok" ] || fail "$trial" "integrity check after a kill at ${delay} s: $verdict"
  nowMoney="$(setting Money 50)"
  nowLevel="$(setting LastLevel 0)"
  nowUpgrades="$(upgrade_levels)"
  [ "$nowLevel" -ge "$level" ] || fail "$trial" "level went back from $level to $nowLevel"
  [ "$nowUpgrades" -ge "$upgrades" ] || fail "$trial" "upgrade levels went back from $upgrades to $nowUpgrades"
  [ "$nowMoney" -ge "$money" ] || [ "$nowUpgrades" -gt "$upgrades" ] ||
    fail "$trial" "money went back from $money to $nowMoney with no upgrade bought"
  spent=0
  for name in "${names[@]}"; do
    now="$(setting "${name}_Level" 0)"
    stored="$(sqlite3 "$store" "SELECT value FROM settings WHERE key = '$name'")"
    if [ "$now" -gt 0 ]; then
      want="$(upgrade_value "$name" "$now")"
      awk -v a="${stored:-x}" -v b="$want" 'BEGIN { exit !(a != "x" && (a - b) ^ 2 < 1e-8) }' ||
        fail "$trial" "$name is at level $now but its stored value is '${stored}', not $want (a purchase cut in two)"
    else
      [ -z "$stored" ] || fail "$trial" "$name has the value $stored stored but no level"
    fi
    for ((l = ${lastLevels[$name]}; l < now; l++)); do spent=$((spent + $(upgrade_price "$name" "$l"))); done
    lastLevels[$name]="$now"
  done
  [ $((nowMoney + spent)) -ge "$money" ] ||
    fail "$trial" "money fell from $money to $nowMoney, more than the $spent the levels bought cost"
  firstMoney="${firstMoney:-$money}"
  money="$nowMoney"
  level="$nowLevel"
  upgrades="$nowUpgrades"
done
[ -z "$moment" ] || echo "kill_trials: $hits of $trials kills came at the moment ($moment)"
echo "kill_trials: $trials trials ($killed killed mid-run, $finished ended first): the store passed the" \
  "integrity check after each; money went from ${firstMoney:-50} to $money, falling only when upgrades" \
  "were bought (upgrade levels now $upgrades in all); level and upgrades never went back (level now $level)"
