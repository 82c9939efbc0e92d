#!/usr/bin/env bash
# Remakes the pictures at the top of README.md from a build:
#   bash tools/readme_shots.sh [BUILD_DIR]      (default: build)
# docs/contact-sheet.png  the in-game art at twice its size
# docs/fight.png          a laser duel in a walled room
# docs/warp.png           the warp-out glow on the transporter
# docs/editor.png         the level editor's cursor over the transporter
# docs/panel.png          the status panel, twice its size, a droid selected
# Every screen is a headless run of the game with a level and a key script
# written here, so the pictures always show the current art.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
docs="$here/docs"
mkdir -p "$docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# level ROW... : a 64 x 40 level of floor with "COLUMN ROW TEXT" pieces laid in.
level() {
    awk -v pieces="$*" 'BEGIN {
        for (r = 0; r < 40; r++) { row[r] = ""; for (c = 0; c < 64; c++) row[r] = row[r] "0" }
        n = split(pieces, p, ";")
        for (i = 1; i <= n; i++) {
            if (split(p[i], f, " ") < 3) continue
            c = f[1]; r = f[2]; t = f[3]
            row[r] = substr(row[r], 1, c) t substr(row[r], c + length(t) + 1)
        }
        for (r = 0; r < 40; r++) print row[r]
    }'
}

# shot NAME FRAME KEYS LEVEL: plays LEVEL (as earth00 and edit_00) headless
# and keeps frame FRAME as $work/NAME.png.
shot() {
    local name=$1 frame=$2 keys=$3 text=$4
    local user="$work/$name-user/droidmaze/level"
    mkdir -p "$user"
    printf '%s\n' "$text" > "$user/earth00.dat"
    printf '%s\n' "$text" > "$user/edit_00.dat"
    printf '%b' "$keys" > "$work/$name.keys"
    XDG_DATA_HOME="$work/$name-user" "$build/droidmaze" --data "$build/data" --headless --no-title \
        --play "$work/$name.keys" --screenshot "$frame:$work/$name.png" > "$work/$name.log" 2>&1
    [ -f "$work/$name.png" ] || { cat "$work/$name.log"; echo "no picture for $name" >&2; exit 1; }
}

room="18 10 7333333333333333333336;38 10 6"
for r in 11 12 13 14 15 16 17 18 19 20 21 22 23; do room="$room;18 $r 2;38 $r 1"; done
room="$room;18 24 8444444444444444444449"

# A duel: the player turns east and fires while two droids close in.
fight=$(level "$room;22 13 5;23 13 5;31 12 3333;29 19 5;29 20 5;27 15 a;32 15 b;23 17 b;32 19 b;34 12 !")
shot fight 11 '1 -\n1 P\n9 LCtrl+Right\n1 Space\n5 -\n' "$fight"
cp "$work/fight.png" "$docs/fight.png"

# The warp: the player walks onto the transporter and glows away.
warp=$(level "$room;27 19 a;30 19 !;24 16 b;27 14 5;33 14 5;33 15 5")
shot warp 30 '1 -\n1 P\n20 Right\n30 -\n' "$warp"
cp "$work/warp.png" "$docs/warp.png"

# The editor: pause, pick the settings, switch the world and turn the edit
# mode on, then move the cursor two cells right and two down onto the
# transporter.
editor=$(level "$room;20 10 7333336;20 11 2;26 11 1;20 12 8;26 12 9;18 12 !;22 14 5;23 14 5;25 16 b;29 13 a")
shot editor 14 '1 Right\n1 Right\n1 Esc\n1 Left\n1 Return\n1 Down\n1 -\n1 Down\n1 Right\n1 -\n1 Right\n1 -\n1 Right\n1 -\n1 Down\n1 -\n1 Down\n1 -\n1 Down\n2 -\n' "$editor"
cp "$work/editor.png" "$docs/editor.png"

# The panel close up: the player's aiming line touches a droid, which the
# panel then describes; the bottom of the screen at twice its size.
shot panel 11 '1 -\n1 P\n9 LCtrl+Right\n5 -\n' "$(level "$room;27 15 a;32 15 b;31 12 3333")"
if command -v python3 > /dev/null; then
    python3 - "$work/panel.png" "$docs/panel.png" <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
at, idat = 8, b''
while at < len(data):
    size, kind = struct.unpack('>I4s', data[at:at + 8])
    body = data[at + 8:at + 8 + size]
    if kind == b'IHDR': width, height = struct.unpack('>II', body[:8])
    if kind == b'IDAT': idat += body
    at += 12 + size
raw, rows, previous = zlib.decompress(idat), [], bytearray(width * 3)
for y in range(height):
    line = bytearray(raw[y * (width * 3 + 1) + 1:(y + 1) * (width * 3 + 1)])
    kind = raw[y * (width * 3 + 1)]
    for x in range(len(line)):
        a = line[x - 3] if x >= 3 else 0
        b = previous[x]
        c = previous[x - 3] if x >= 3 else 0
        if kind == 1: line[x] = (line[x] + a) & 255
        elif kind == 2: line[x] = (line[x] + b) & 255
        elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif kind == 4:
            pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    previous = line
x0, y0, w, h = 140, 378, 500, 102
out = b''
for y in range(2 * h):
    line = rows[y0 + y // 2]
    out += b'\0' + b''.join(bytes(line[(x0 + x // 2) * 3:(x0 + x // 2) * 3 + 3]) for x in range(2 * w))
chunk = lambda kind, body: struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
open(sys.argv[2], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 2 * w, 2 * h, 8, 2, 0, 0, 0)) +
                              chunk(b'IDAT', zlib.compress(out, 9)) + chunk(b'IEND', b''))
EOF
else
    echo "python3 is missing: docs/panel.png left as it was" >&2
fi

"$build/droidmaze-assets" --contact-sheet "$docs/contact-sheet.png" --sheet-scale 2 \
    --sheet-filter "rt01,to01,tu01,to08,le01,le08,rl02,rl08,wall,xport,blst,rtx,rlx,mtx,mlx,play,exit,edit,grey3,xhair,screen"
echo "docs: contact-sheet.png fight.png warp.png editor.png panel.png"
