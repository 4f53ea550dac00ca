#!/usr/bin/env bash
# CI runs the test command README.md gives a newcomer, word for word: the line under "Install,
# build and run every test" must stand on a line of its own in .ci/run.
#   ci_command_test.sh ROOT
set -euo pipefail
root="$1"
command="$(awk '/^Install, build and run every test/ { found = 1; next }
  found && /^    [^ ]/ { sub(/^    /, ""); print; exit }' "$root/README.md")"
[ -n "$command" ] || { echo "README.md gives no test command"; exit 1; }
grep -qxF "$command" "$root/.ci/run" || { echo ".ci/run does not run README's test command: $command"; exit 1; }
echo "CI runs: $command"
