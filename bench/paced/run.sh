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

# Runs one key script; sets cpu and wall (seconds).
run() {
    env DISPLAY=$display XDG_DATA_HOME=$user SDL_AUDIODRIVER=dummy ${renderer:+SDL_RENDER_DRIVER=$renderer} \
        /usr/bin/time -f "%U %S %e" -o "$user/time" \
        "$build/droidmaze" --windowed --scale "$scale" --no-title --level 0 --play "$here/$1.keys" \
        >/dev/null 2>&1 || true
    read -r user_s sys_s wall_s < "$user/time"
    cpu=$(awk -v u="$user_s" -v s="$sys_s" 'BEGIN { print u + s }')
    wall=$wall_s
}
# Start-up (loading every picture and sound) and teardown are measured alone
# and taken off, so the share is that of the 20 s being measured.
run start
start_cpu=$cpu start_wall=$wall
printf 'start  scale %s: %5.2f s CPU in %5.2f s\n' "$scale" "$start_cpu" "$start_wall"
for name in play pause menu; do
    if [[ $which == "$name" || $which == all ]]; then
        run "$name"
        awk -v n="$name" -v c="$cpu" -v w="$wall" -v c0="$start_cpu" -v w0="$start_wall" -v k="$scale" \
            'BEGIN { printf "%-6s scale %s: %5.2f s CPU in %5.2f s = %5.2f %% of a core (%5.2f %% less start-up)\n", n, k, c, w, 100 * c / w, 100 * (c - c0) / (w - w0) }'
    fi
done
