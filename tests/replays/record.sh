#!/usr/bin/env bash
# Makes the replays of this folder again, by driving the game with the key
# scripts in make/ and --record, on the pinned level files in levels/. Only
# for a change that means to change the game's play; the recordings then
# need a look before they are committed.
#   bash tests/replays/record.sh build/droidmaze
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$(realpath "${1:?usage: record.sh PATH/TO/droidmaze}")"
record() {
    local name=$1
    shift
    local user
    user=$(mktemp -d)
    mkdir -p "$user/droidmaze/level"
    cp "$here"/levels/*.dat "$user/droidmaze/level/"
    XDG_DATA_HOME="$user" "$game" --headless "$@" --play "$here/make/$name.in" --record "$here/$name.keys"
    rm -rf "$user"
}
# The same options are in the test's table.
record warp --no-title
record death --no-title --level 1
record editor --no-title
