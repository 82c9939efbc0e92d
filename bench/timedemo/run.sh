#!/usr/bin/env bash
# The frame rate of the game without frame wait, headless: a replay of a walk
# through an empty level (no robots), and of a busy fight on a level of 24
# robots (walking, turning, firing, robots hunting and shooting).
#   bench/timedemo/run.sh [build folder] [empty|robots24|all]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../../build}
which=${2:-all}
user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT
mkdir -p "$user/droidmaze/level"

# Level 0 of the earth world is replaced by the benchmark's level in a fresh
# user folder, so the data folder stays untouched.
replay() {
    cp "$here/$1" "$user/droidmaze/level/earth00.dat"
    printf '%-9s ' "$3"
    XDG_DATA_HOME=$user "$build/droidmaze" --no-title --level 0 --timedemo "$here/$2"
}
if [[ $which == empty || $which == all ]]; then replay empty.dat empty-walk.keys empty; fi
if [[ $which == robots24 || $which == all ]]; then replay robots24.dat robots24-busy.keys robots24; fi
