#!/usr/bin/env python3
"""Draws the hundred earth levels.

Every level is a closed field of solid blocks inside columns 16..63 and rows
10..29, filled with one of a handful of layouts (open halls, pillars, rooms
of thin walls with corner pieces, corridors, mazes), a player start, robots
and a transporter. The difficulty grows with the level number: more robots,
a longer way to the transporter, tighter layouts and robots waiting near the
exit. Output is deterministic; every level must then pass
`droidmaze --check-levels` (the driver below regenerates a level with the
next seed until it does).

    tools/levelgen/levelgen.py OUT_FOLDER [--check DROIDMAZE_BINARY]
"""
import os
import random
import subprocess
import sys
import tempfile
from collections import deque

COLS, ROWS = 64, 40
LEFT, TOP, RIGHT, BOTTOM = 16, 10, 63, 29  # the field, border included


class Level:
    def __init__(self):
        self.cells = [['0'] * COLS for _ in range(ROWS)]

    def get(self, c, r):
        return self.cells[r][c]

    def set(self, c, r, ch):
        if LEFT <= c <= RIGHT and TOP <= r <= BOTTOM:
            self.cells[r][c] = ch

    def text(self):
        return ''.join(''.join(row) + '\r\n' for row in self.cells)

    def box(self, c0, r0, c1, r1, ch='5'):
        for c in range(c0, c1 + 1):
            self.set(c, r0, ch)
            self.set(c, r1, ch)
        for r in range(r0, r1 + 1):
            self.set(c0, r, ch)
            self.set(c1, r, ch)

    def fill(self, c0, r0, c1, r1, ch):
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.set(c, r, ch)

    def thin_room(self, c0, r0, c1, r1, doors, rng):
        """A room outlined by thin walls on its inner cells, with corner pieces."""
        for c in range(c0 + 1, c1):
            self.set(c, r0, '3')
            self.set(c, r1, '4')
        for r in range(r0 + 1, r1):
            self.set(c0, r, '2')
            self.set(c1, r, '1')
        self.set(c0, r0, '7')
        self.set(c1, r0, '6')
        self.set(c0, r1, '8')
        self.set(c1, r1, '9')
        sides = ['n', 's', 'w', 'e']
        rng.shuffle(sides)
        for side in sides[:doors]:
            if side in 'ns' and c1 - c0 >= 4:
                c = rng.randint(c0 + 1, c1 - 2)
                r = r0 if side == 'n' else r1
                self.set(c, r, '0')
                self.set(c + 1, r, '0')
            elif side in 'we' and r1 - r0 >= 4:
                r = rng.randint(r0 + 1, r1 - 2)
                c = c0 if side == 'w' else c1
                self.set(c, r, '0')
                self.set(c, r + 1, '0')

    def empty(self, c, r):
        return self.cells[r][c] == '0'


def distances(level, start, area):
    """Steps between floor cells (four neighbours) from start, within area."""
    c0, r0, c1, r1 = area
    dist = {start: 0}
    queue = deque([start])
    while queue:
        c, r = queue.popleft()
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (c + dc, r + dr)
            if c0 <= n[0] <= c1 and r0 <= n[1] <= r1 and n not in dist and level.empty(*n):
                dist[n] = dist[(c, r)] + 1
                queue.append(n)
    return dist


# Layouts. Each draws inside the interior (c0, r0)-(c1, r1) of a solid border.

def layout_hall(level, area, rng, n):
    c0, r0, c1, r1 = area
    for _ in range(rng.randint(2, 4)):
        w, h = rng.randint(2, 4), rng.randint(1, 3)
        c, r = rng.randint(c0 + 2, c1 - w - 2), rng.randint(r0 + 2, r1 - h - 2)
        level.fill(c, r, c + w - 1, r + h - 1, '5')


def layout_pillars(level, area, rng, n):
    c0, r0, c1, r1 = area
    step = rng.choice((3, 4, 5))
    offset = rng.randint(0, step - 1)
    kinds = ['5', '5', '5', '6', '7', '8', '9']
    for r in range(r0 + 2, r1 - 1, step):
        for c in range(c0 + 2 + offset, c1 - 1, step):
            if rng.random() < 0.85:
                level.set(c, r, rng.choice(kinds))
                if rng.random() < 0.25:
                    level.set(c + 1, r, '5')


def layout_rooms(level, area, rng, n):
    c0, r0, c1, r1 = area
    columns = rng.randint(2, 4)
    rows = rng.randint(1, 2)
    width = (c1 - c0 + 1) // columns
    height = (r1 - r0 + 1) // rows
    for i in range(columns):
        for j in range(rows):
            x0, y0 = c0 + i * width + 1, r0 + j * height + 1
            x1, y1 = x0 + width - 3, y0 + height - 3
            if x1 - x0 >= 4 and y1 - y0 >= 4 and rng.random() < 0.8:
                level.thin_room(x0, y0, x1, y1, rng.randint(2, 4), rng)
                if rng.random() < 0.5:
                    level.set((x0 + x1) // 2, (y0 + y1) // 2, '5')


def layout_corridors(level, area, rng, n):
    c0, r0, c1, r1 = area
    # Horizontal walls with gaps, every few rows, in single-edge walls or blocks.
    r = r0 + rng.randint(2, 3)
    while r < r1 - 1:
        kind = rng.choice(('5', '3', '4'))
        gaps = set()
        for _ in range(rng.randint(2, 3)):
            g = rng.randint(c0, c1 - 2)
            gaps.update((g, g + 1))
        for c in range(c0, c1 + 1):
            if c not in gaps:
                level.set(c, r, kind)
        r += rng.randint(3, 5)
    # A few vertical stubs with edge walls.
    for _ in range(rng.randint(3, 6)):
        c = rng.randint(c0 + 2, c1 - 2)
        ra = rng.randint(r0, r1 - 3)
        kind = rng.choice(('1', '2', '5'))
        for rr in range(ra, ra + rng.randint(2, 4)):
            if level.empty(c, rr):
                level.set(c, rr, kind)


def layout_maze(level, area, rng, n):
    c0, r0, c1, r1 = area
    cell = 3 if n < 85 else 2  # corridor width plus wall
    w = (c1 - c0 + 2) // cell
    h = (r1 - r0 + 2) // cell
    # Walls everywhere on the lattice, then carve a spanning tree. What the
    # lattice does not cover at the east and south ends is solid.
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            outside = c - c0 >= w * cell - 1 or r - r0 >= h * cell - 1
            if outside or (c - c0) % cell == cell - 1 or (r - r0) % cell == cell - 1:
                level.set(c, r, '5')
    seen = {(0, 0)}
    stack = [(0, 0)]
    while stack:
        x, y = stack[-1]
        options = [(x + dx, y + dy, dx, dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                   if 0 <= x + dx < w and 0 <= y + dy < h and (x + dx, y + dy) not in seen]
        if not options:
            stack.pop()
            continue
        nx, ny, dx, dy = rng.choice(options)
        wall_c = c0 + x * cell + (cell - 1 if dx == 1 else -1 if dx == -1 else 0)
        wall_r = r0 + y * cell + (cell - 1 if dy == 1 else -1 if dy == -1 else 0)
        for k in range(cell - 1):
            if dx:
                level.set(wall_c, r0 + y * cell + k, '0')
            else:
                level.set(c0 + x * cell + k, wall_r, '0')
        seen.add((nx, ny))
        stack.append((nx, ny))
    # Open some extra passages so that robots come from several sides.
    for _ in range(w * h // 4):
        x, y = rng.randint(0, w - 2), rng.randint(0, h - 1)
        for k in range(cell - 1):
            level.set(c0 + x * cell + cell - 1, r0 + y * cell + k, '0')
    # Soften some wall ends into corner pieces and edge walls.
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            if level.get(c, r) == '5' and rng.random() < 0.06:
                level.set(c, r, rng.choice('6789'))


def layout_mixed(level, area, rng, n):
    """Two different quarters of the base, split by a wall with a few gaps."""
    c0, r0, c1, r1 = area
    split = rng.randint(c0 + 14, c1 - 14)
    left, right = rng.sample(('pillars', 'rooms', 'corridors', 'maze'), 2)
    LAYOUTS[left](level, (c0, r0, split - 1, r1), rng, n)
    LAYOUTS[right](level, (split + 1, r0, c1, r1), rng, n)
    for r in range(r0, r1 + 1):
        level.set(split, r, '5')
    for _ in range(3):
        r = rng.randint(r0, r1 - 1)
        for c in (split - 1, split, split + 1):
            level.set(c, r, '0')
            level.set(c, r + 1, '0')


LAYOUTS = {
    'hall': layout_hall,
    'pillars': layout_pillars,
    'rooms': layout_rooms,
    'corridors': layout_corridors,
    'maze': layout_maze,
    'mixed': layout_mixed,
}

# The layouts in turn, by stage: open halls to learn in, then pillars and
# rooms, then corridors and mazes, and at the end tight mazes and mixed bases.
STAGES = [
    (3, ('hall',)),
    (10, ('hall', 'pillars', 'rooms')),
    (30, ('pillars', 'rooms', 'corridors', 'hall', 'mixed')),
    (60, ('rooms', 'corridors', 'maze', 'pillars', 'mixed')),
    (100, ('maze', 'mixed', 'corridors', 'maze', 'rooms')),
]


def choose_layout(n, rng):
    for end, kinds in STAGES:
        if n < end:
            return kinds[n % len(kinds)]
    return 'maze'


def robots_for(n):
    return min(24, 1 + (n * 23 + 44) // 88)


def make_level(n, seed):
    rng = random.Random(seed)
    level = Level()
    # The first levels use a smaller room; the field grows to the whole area.
    if n < 8:
        width = 22 + n * 3
        height = 9 + n
        c0 = LEFT + rng.randint(0, RIGHT - LEFT - width)
        r0 = TOP + rng.randint(0, BOTTOM - TOP - height)
        border = (c0, r0, c0 + width, r0 + height)
    else:
        border = (LEFT, TOP, RIGHT, BOTTOM)
    level.box(*border)
    area = (border[0] + 1, border[1] + 1, border[2] - 1, border[3] - 1)
    kind = choose_layout(n, rng)
    LAYOUTS[kind](level, area, rng, n)

    floor = [(c, r) for r in range(area[1], area[3] + 1) for c in range(area[0], area[2] + 1) if level.empty(c, r)]
    # The player starts near one side of the field.
    side = rng.choice(('west', 'east'))
    candidates = sorted(floor, key=lambda p: p[0] if side == 'west' else -p[0])[:max(8, len(floor) // 10)]
    player = rng.choice(candidates)
    dist = distances(level, player, area)
    reachable = [p for p in dist if p != player]
    if len(reachable) < 30:
        return None, kind

    # The transporter: further away as the levels go on.
    far = max(dist.values())
    target = 6 + (far - 6) * min(1.0, 0.25 + n / 80)
    exit_cell = min(reachable, key=lambda p: (abs(dist[p] - target), rng.random()))
    level.set(*exit_cell, '!')

    # Robots: never next to the start, never on the start's north-west
    # diagonal (they aim south-east at first), kept apart from each other;
    # later levels put some of them around the transporter.
    count = robots_for(n)
    keep_away = max(4, 12 - n // 10)
    ambush = 0 if n < 15 else min(count // 3, 2 + n // 20)
    pc, pr = player

    def allowed(p):
        c, r = p
        if p == exit_cell or dist.get(p, 0) < keep_away:
            return False
        if c < pc and r < pr and abs((pc - c) - (pr - r)) <= 1:
            return False
        return all(abs(c - q[0]) + abs(r - q[1]) >= 2 for q in placed)

    placed = []
    near_exit = [p for p in reachable if abs(p[0] - exit_cell[0]) + abs(p[1] - exit_cell[1]) <= 5]
    rng.shuffle(near_exit)
    for p in near_exit:
        if len(placed) >= ambush:
            break
        if allowed(p):
            placed.append(p)
    pool = list(reachable)
    rng.shuffle(pool)
    for p in pool:
        if len(placed) >= count:
            break
        if allowed(p):
            placed.append(p)
    if len(placed) < count:
        return None, kind
    for p in placed:
        level.set(*p, rng.choice('bcdefghijklmnopqrstuvwxyz'))
    level.set(*player, 'a')
    return level, kind


def check(binary, folder):
    """Runs the game's level checker over folder; returns the failing names."""
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, 'nobody'))
    out = subprocess.run([binary, '--data', folder, '--check-levels'], capture_output=True, text=True, env=env).stdout
    failing = set()
    for line in out.splitlines():
        if line.startswith('FAIL level/'):
            failing.add(line.split()[1].split('/')[1].split(':')[0])
    return failing, out


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    out_folder = sys.argv[1]
    binary = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == '--check' else None
    os.makedirs(out_folder, exist_ok=True)
    seeds = {n: 1000 + 7919 * n for n in range(100)}
    kinds = {}

    def write(n):
        while True:
            level, kind = make_level(n, seeds[n])
            if level is not None:
                break
            seeds[n] += 1
        kinds[n] = kind
        with open(os.path.join(out_folder, 'earth%02d.dat' % n), 'w', newline='') as f:
            f.write(level.text())

    for n in range(100):
        write(n)
    if binary:
        for _ in range(50):
            with tempfile.TemporaryDirectory() as tmp:
                os.symlink(os.path.abspath(out_folder), os.path.join(tmp, 'level'))
                failing, report = check(binary, tmp)
            if not failing:
                break
            for name in sorted(failing):
                n = int(name[5:7])
                seeds[n] += 1
                write(n)
        else:
            print(report)
            return 1
    for n in range(100):
        print('earth%02d seed %d %s' % (n, seeds[n], kinds[n]))
    return 0


if __name__ == '__main__':
    sys.exit(main())
