#!/usr/bin/env bash
# What the paced game costs the machine: the game in a real window under
# Xvfb, on the 24-robot level, for 20 s of play, of the level-start pause and
# of the open pause menu. Prints the CPU the game process used, as a share of
# one core, from /usr/bin/time.
#   bench/paced/run.sh [build folder] [scale] [play|pause|menu|all]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../../build}
scale=${2:-2}
which=${3:-all}
user=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$user"' EXIT
sleep 1
mkdir -p "$user/droidmaze/level"
cp "$here/../timedemo/robots24.dat" "$user/droidmaze/level/earth00.dat"

measure() {
    local keys=$1
    env DISPLAY=$display XDG_DATA_HOME=$user SDL_AUDIODRIVER=dummy ${renderer:+SDL_RENDER_DRIVER=$renderer} \
        /usr/bin/time -f "%U %S %e" -o "$user/time" \
        "$build/droidmaze" --windowed --scale "$scale" --no-title --level 0 --play "$here/$keys.keys" \
        >/dev/null 2>&1 || true
    read -r user_s sys_s wall_s < "$user/time"
    awk -v n="$keys" -v u="$user_s" -v s="$sys_s" -v w="$wall_s" -v k="$scale" \
        'BEGIN { printf "%-6s scale %s: %5.2f s user, %5.2f s system in %5.2f s = %5.2f %% of a core\n", n, k, u, s, w, 100 * (u + s) / w }'
}
for name in play pause menu; do
    if [[ $which == "$name" || $which == all ]]; then measure "$name"; fi
done
