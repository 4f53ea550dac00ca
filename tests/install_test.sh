#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed program the way a newcomer would:
#  - it finds its assets beside itself, from any folder, without --assets (the level checker too);
#  - its data folder ($XDG_DATA_HOME/runshot/save) shares share/runshot with the installed assets,
#    as with an install into ~/.local: deleting the data folder leaves the game whole and it starts
#    again afresh, and a store an older version left directly in share/runshot moves into save/;
#  - it never reads the source tree it was built from: with the compiled-in paths made unreachable
#    it still plays, and without its own assets it says so in one line naming where it looked.
#   install_test.sh BUILD
set -euo pipefail
build="$(cd "$1" && pwd)"
source_root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/runshot-install-XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
game="$prefix/share/runshot"
fail() {
  echo "FAILED: $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "install failed"
for file in bin/runshot bin/runshot_levelcheck "share/runshot/assets/Levels/Level 0.json" \
  share/applications/runshot.desktop share/icons/hicolor/256x256/apps/runshot.png; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done

# A home of its own: nothing of the real one is read or written.
export HOME="$work/home" XDG_DATA_HOME="$prefix/share"
mkdir -p "$HOME"
cd "$work"
# play_program PROGRAM ARGS...: a headless second; the report in $work/report.json, stderr in
# $work/stderr.txt, the exit status in $status. play ARGS...: the same with the installed program.
play_program() {
  status=0
  "$1" --headless --max-seconds 1 --report "$work/report.json" "${@:2}" 2>"$work/stderr.txt" || status=$?
}
play() { play_program "$prefix/bin/runshot" "$@"; }
played() {
  [ "$status" -eq 0 ] && grep -q '"frames": 60,' "$work/report.json" ||
    fail "$1: the installed program did not play (exit $status): $(cat "$work/stderr.txt")"
}

play --fresh --level 1
played "with --fresh"
grep -q '"levelIndex": 1,' "$work/report.json" || fail "the installed program did not play level 1"
"$prefix/bin/runshot_levelcheck" >/dev/null || fail "the installed level checker did not find the levels"

# The data folder, then deleted as README says to start over.
play
played "the first run"
[ -f "$game/save/settings.db" ] || fail "no settings.db in $game/save"
rm -rf "$game/save"
play
played "after the data folder was deleted"
[ -f "$game/assets/Data/Player.json" ] || fail "the assets went with the data folder"

# A store where older versions kept it, directly in share/runshot: moved, not copied, into save/.
rm -rf "$game/save"
play --data-dir "$game"
played "an older version's layout"
inode="$(stat -c %i "$game/settings.db")"
play
played "after the move"
[ ! -e "$game/settings.db" ] && [ ! -e "$game/analytics.jsonl" ] || fail "old files left in $game"
[ "$(stat -c %i "$game/save/settings.db")" = "$inode" ] || fail "settings.db was not moved into save/"

# The compiled-in source and build paths made unreachable in a copy of the program: it still plays.
python3 - "$prefix/bin/runshot" "$prefix/bin/runshot-elsewhere" "$source_root" "$build" <<'PY'
import sys
program, copy, source, build = sys.argv[1:]
data = open(program, "rb").read()
assert source.encode() in data, "the program names no source path: this proves nothing"
for root in sorted((source, build), key=len, reverse=True):
    root = root.encode()
    data = data.replace(root, b"/" + b"#" * (len(root) - 1))  # the same length: nothing else moves
open(copy, "wb").write(data)
PY
chmod +x "$prefix/bin/runshot-elsewhere"
grep -q "$source_root" "$prefix/bin/runshot-elsewhere" && fail "the copy still names $source_root"
play_program "$prefix/bin/runshot-elsewhere" --fresh
played "with the build's paths unreachable"

# Without its own assets it fails in one line naming where it looked, never reading the source tree.
mv "$game/assets" "$work/assets-aside"
play --fresh
[ "$status" -eq 3 ] || fail "without its assets the program exited $status, not 3"
[ "$(wc -l <"$work/stderr.txt")" -eq 1 ] || fail "more than one line: $(cat "$work/stderr.txt")"
grep -q "$game/assets.*--assets" "$work/stderr.txt" || fail "the line does not say where it looked: $(cat "$work/stderr.txt")"
echo "installed and played: $(cat "$work/stderr.txt")"
