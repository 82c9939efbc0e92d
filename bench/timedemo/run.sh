#!/usr/bin/env bash
# The frame rate of the game without frame wait: a replay of a walk through
# an empty level (no robots), headless.
#   bench/timedemo/run.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../../build}
user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT
mkdir -p "$user/droidmaze/level"
cp "$here/empty.dat" "$user/droidmaze/level/earth00.dat"
XDG_DATA_HOME=$user "$build/droidmaze" --no-title --level 0 --timedemo "$here/empty-walk.keys"
