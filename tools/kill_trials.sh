#!/usr/bin/env bash
# Fault trials of the settings store: runs the game headless again and again on one data folder,
# kills each run with SIGKILL at a random moment, and checks after every kill that settings.db
# passes SQLite's integrity check, was not moved aside, and that the stored level number and
# upgrade levels never went backwards, nor the money unless an upgrade was bought with it.
#
#   tools/kill_trials.sh [TRIALS] [RUNSHOT]     (default: 100 trials of build/runshot)
#
# Each run plays with the built-in player (coins are picked up and saved at once) for up to
# 600 s of game time; the kill comes 0.05 to 2.5 s of real time after the start. Exits 1 on the
# first fault, naming the trial; KILL_TRIALS_SEED fixes the random moments.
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
for ((trial = 1; trial <= trials; trial++)); do
  "$runshot" --headless --data-dir "$data" --seed "$trial" --autoplay --runs 10 --max-seconds 600 \
    >/dev/null 2>&1 &
  pid=$!
  delay="$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.05 + 2.45 * r / 32767 }')"
  sleep "$delay"
  if kill -KILL "$pid" 2>/dev/null; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
  wait "$pid" 2>/dev/null || true

  [ -e "$store" ] || continue  # killed before the store was made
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
  firstMoney="${firstMoney:-$money}"
  money="$nowMoney"
  level="$nowLevel"
  upgrades="$nowUpgrades"
done
echo "kill_trials: $trials trials ($killed killed mid-run, $finished ended first): the store passed the" \
  "integrity check after each; money went from ${firstMoney:-50} to $money, falling only when upgrades" \
  "were bought (upgrade levels now $upgrades in all); level and upgrades never went back (level now $level)"
