#!/usr/bin/env python3
"""Draws the hundred earth levels.

Every level is a closed field of solid blocks inside columns 16..63 and rows
10..29. The first five levels are drawn by hand and teach: an open room with
one robot and the transporter in sight, then turning and aiming, doors,
thin walls and corner pieces, and a first guarded exit. Every tenth level
after that is a set piece (an arena, a corridor run, a cave of diagonal
corners, a fortress around the transporter, a block of cells, a gauntlet).
The others mix a handful of layouts (open halls with diamond pillars, pillar
grids, rooms of thin walls, split rooms, corridors, caves, mazes, two
layouts side by side), mirrored at random.

The difficulty grows with the level number: more robots (1 to 24), a longer
way to the transporter, tighter layouts, robots guarding the transporter and
robots waiting in side rooms off the way there. No robot starts near the
player or within its sight. Output is deterministic; every level must then
pass `droidmaze --check-levels` (the driver below draws a level again with
the next seed until it does).

The play-tester (`droidmaze --playtest`) then measures how often a simple
player clears each level. A level that its simple player clears less often
than its place in the game allows (CLEAR_FLOOR below) is a spike in the
difficulty curve: with --playtest the driver draws it again with the next
seed until it is not, or keeps the best of a few. The seed steps it found
are kept in PLAYTEST_STEPS, so a plain run draws the same levels again.

    tools/levelgen/levelgen.py OUT_FOLDER [--check DROIDMAZE_BINARY]
        [--playtest DROIDMAZE_BINARY [--levels N,N,...]]
"""
import os
import random
import subprocess
import sys
import tempfile
from collections import deque

COLS, ROWS = 64, 40
LEFT, TOP, RIGHT, BOTTOM = 16, 10, 63, 29  # the field, border included
ROBOT_LETTERS = 'bcdefghijklmnopqrstuvwxyz'
STEPS8 = ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1))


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

    def empty(self, c, r):
        return self.cells[r][c] == '0'

    def thin_room(self, c0, r0, c1, r1, doors, rng, solid=False):
        """A room outlined on its own outer cells by thin walls (or blocks),
        with corner pieces, and doors two cells wide on some sides."""
        for c in range(c0 + 1, c1):
            self.set(c, r0, '5' if solid else '3')
            self.set(c, r1, '5' if solid else '4')
        for r in range(r0 + 1, r1):
            self.set(c0, r, '5' if solid else '2')
            self.set(c1, r, '5' if solid else '1')
        for c, r, ch in ((c0, r0, '7'), (c1, r0, '6'), (c0, r1, '8'), (c1, r1, '9')):
            self.set(c, r, '5' if solid else ch)
        sides = ['n', 's', 'w', 'e']
        rng.shuffle(sides)
        made = 0
        for side in sides:
            if made >= doors:
                break
            if side in 'ns' and c1 - c0 >= 4:
                c = rng.randint(c0 + 1, c1 - 2)
                r = r0 if side == 'n' else r1
                if r in (TOP, BOTTOM):
                    continue
                self.set(c, r, '0')
                self.set(c + 1, r, '0')
                made += 1
            elif side in 'we' and r1 - r0 >= 4:
                r = rng.randint(r0 + 1, r1 - 2)
                c = c0 if side == 'w' else c1
                if c in (LEFT, RIGHT):
                    continue
                self.set(c, r, '0')
                self.set(c, r + 1, '0')
                made += 1

    def diamond(self, cx, cy, radius):
        """A diamond pillar whose slanted faces are corner pieces."""
        for dr in range(-radius, radius + 1):
            for dc in range(-radius, radius + 1):
                d = abs(dc) + abs(dr)
                if d < radius:
                    self.set(cx + dc, cy + dr, '5')
                elif d == radius and dc and dr:
                    # The solid half faces the diamond's middle.
                    ch = {(1, -1): '8', (-1, -1): '9', (-1, 1): '6', (1, 1): '7'}[(sign(dc), sign(dr))]
                    self.set(cx + dc, cy + dr, ch)

    def mirror(self, horizontal, vertical):
        """Mirrors the field in place, turning every wall kind with it."""
        swap_h = {'1': '2', '2': '1', '6': '7', '7': '6', '8': '9', '9': '8'}
        swap_v = {'3': '4', '4': '3', '6': '9', '9': '6', '7': '8', '8': '7'}
        old = [row[:] for row in self.cells]
        for r in range(TOP, BOTTOM + 1):
            for c in range(LEFT, RIGHT + 1):
                sc = LEFT + RIGHT - c if horizontal else c
                sr = TOP + BOTTOM - r if vertical else r
                ch = old[sr][sc]
                if horizontal:
                    ch = swap_h.get(ch, ch)
                if vertical:
                    ch = swap_v.get(ch, ch)
                self.cells[r][c] = ch


def sign(x):
    return (x > 0) - (x < 0)


def robot_distances(level, start, area, blocked=()):
    """Steps through Empty cells as the robots take them: eight neighbours, a
    diagonal only between two open cells."""
    c0, r0, c1, r1 = area

    def open_(c, r):
        return c0 <= c <= c1 and r0 <= r <= r1 and level.empty(c, r) and (c, r) not in blocked

    dist = {start: 0}
    queue = deque([start])
    while queue:
        c, r = queue.popleft()
        for dc, dr in STEPS8:
            n = (c + dc, r + dr)
            if n in dist or not open_(*n):
                continue
            if dc and dr and not (open_(c + dc, r) and open_(c, r + dr)):
                continue
            dist[n] = dist[(c, r)] + 1
            queue.append(n)
    return dist


def sees(level, a, b):
    """True when a straight line between the middles of two cells crosses no
    cell but floor."""
    (ac, ar), (bc, br) = a, b
    steps = max(abs(bc - ac), abs(br - ar)) * 4
    for k in range(1, steps):
        x = ac + 0.5 + (bc - ac) * k / steps
        y = ar + 0.5 + (br - ar) * k / steps
        if level.get(int(x), int(y)) != '0':
            return False
    return True


# Layouts. Each draws inside the interior (c0, r0)-(c1, r1) of a solid border.

def layout_hall(level, area, rng, n):
    c0, r0, c1, r1 = area
    for _ in range(rng.randint(2, 4)):
        w, h = rng.randint(2, 4), rng.randint(1, 3)
        c, r = rng.randint(c0 + 2, c1 - w - 2), rng.randint(r0 + 2, r1 - h - 2)
        level.fill(c, r, c + w - 1, r + h - 1, '5')
    for _ in range(rng.randint(1, 3)):
        radius = rng.randint(2, 3)
        level.diamond(rng.randint(c0 + radius + 2, c1 - radius - 2), rng.randint(r0 + radius + 1, r1 - radius - 1), radius)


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
    columns = rng.randint(2, max(2, min(4, (c1 - c0 + 1) // 9)))
    rows = rng.randint(1, max(1, min(2, (r1 - r0 + 1) // 8)))
    width = (c1 - c0 + 1) // columns
    height = (r1 - r0 + 1) // rows
    i = 0
    while i < columns:
        # Now and then one room takes two slots; every room sits somewhere
        # inside its slot so that no two of these levels share a plan.
        span = 2 if i + 1 < columns and rng.random() < 0.3 else 1
        for j in range(rows):
            x0 = c0 + i * width + rng.randint(0, 2)
            y0 = r0 + j * height + rng.randint(0, 2)
            x1 = c0 + (i + span) * width - 1 - rng.randint(1, 2)
            y1 = r0 + (j + 1) * height - 1 - rng.randint(1, 2)
            if x1 - x0 >= 4 and y1 - y0 >= 4 and rng.random() < 0.85:
                level.thin_room(x0, y0, x1, y1, rng.randint(1, 3), rng, solid=rng.random() < 0.2)
                if rng.random() < 0.5:
                    level.set((x0 + x1) // 2, (y0 + y1) // 2, rng.choice('56789'))
        i += span


def layout_split(level, area, rng, n):
    """Rooms made by splitting the field again and again with walls of one
    kind each (blocks, or thin walls along one edge), with doors."""
    def split(c0, r0, c1, r1, depth):
        w, h = c1 - c0 + 1, r1 - r0 + 1
        if depth > 4 or (w < 11 and h < 9) or (depth > 1 and rng.random() < 0.15):
            if w >= 5 and h >= 4 and rng.random() < 0.4:
                level.set(rng.randint(c0 + 1, c1 - 1), rng.randint(r0 + 1, r1 - 1), rng.choice('5678'))
            return
        vertical = w / max(1, h) > 1.6 or (h < 9) or (w >= 11 and rng.random() < 0.5)
        if vertical and w >= 11:
            x = rng.randint(c0 + 4, c1 - 4)
            kind = rng.choice('5125')
            for r in range(r0, r1 + 1):
                level.set(x, r, kind)
            for _ in range(rng.randint(1, 2)):
                d = rng.randint(r0, r1 - 1)
                level.set(x, d, '0')
                level.set(x, d + 1, '0')
            split(c0, r0, x - 1, r1, depth + 1)
            split(x + 1, r0, c1, r1, depth + 1)
        elif h >= 9:
            y = rng.randint(r0 + 3, r1 - 3)
            kind = rng.choice('5345')
            for c in range(c0, c1 + 1):
                level.set(c, y, kind)
            for _ in range(rng.randint(1, 2)):
                d = rng.randint(c0, c1 - 1)
                level.set(d, y, '0')
                level.set(d + 1, y, '0')
            split(c0, r0, c1, y - 1, depth + 1)
            split(c0, y + 1, c1, r1, depth + 1)

    split(*area, 0)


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


def layout_cave(level, area, rng, n):
    """A cave grown by a cellular rule; its convex wall corners become
    diagonal corner pieces."""
    c0, r0, c1, r1 = area
    wall = {}
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            wall[(c, r)] = rng.random() < 0.43

    def is_wall(c, r):
        return wall.get((c, r), True)

    for _ in range(4):
        new = {}
        for (c, r) in wall:
            count = sum(is_wall(c + dc, r + dr) for dc, dr in STEPS8)
            new[(c, r)] = count >= 5 or (count == 0 and rng.random() < 0.1)
        wall = new
    for (c, r), w in wall.items():
        if w:
            level.set(c, r, '5')
    # Keep only the largest open region.
    best = set()
    seen = set()
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            if (c, r) in seen or not level.empty(c, r):
                continue
            region = set(robot_distances(level, (c, r), area))
            seen |= region
            if len(region) > len(best):
                best = region
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            if level.empty(c, r) and (c, r) not in best:
                level.set(c, r, '5')
    soften_corners(level, area, 0.8, rng)


def soften_corners(level, area, chance, rng):
    """Turns wall cells with floor on exactly two touching sides into corner
    pieces whose solid half faces the rest of the wall."""
    c0, r0, c1, r1 = area
    turn = []
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            if level.get(c, r) != '5':
                continue
            n_, s_, w_, e_ = (level.empty(c, r - 1), level.empty(c, r + 1), level.empty(c - 1, r), level.empty(c + 1, r))
            ch = None
            if s_ and w_ and not n_ and not e_:
                ch = '6'
            elif s_ and e_ and not n_ and not w_:
                ch = '7'
            elif n_ and e_ and not s_ and not w_:
                ch = '8'
            elif n_ and w_ and not s_ and not e_:
                ch = '9'
            if ch and rng.random() < chance:
                turn.append((c, r, ch))
    for c, r, ch in turn:
        level.set(c, r, ch)


def layout_maze(level, area, rng, n):
    c0, r0, c1, r1 = area
    cell = 3 if n < 80 or rng.random() < 0.4 else 2  # corridor width plus wall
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
    for _ in range(w * h // 5):
        x, y = rng.randint(0, w - 2), rng.randint(0, h - 1)
        for k in range(cell - 1):
            level.set(c0 + x * cell + cell - 1, r0 + y * cell + k, '0')
    # A few small halls knocked out of the maze.
    for _ in range(rng.randint(0, 2)):
        x, y = rng.randint(0, w - 3), rng.randint(0, h - 2)
        level.fill(c0 + x * cell, r0 + y * cell, c0 + (x + 2) * cell - 2, r0 + (y + 1) * cell - 2, '0')
    soften_corners(level, area, 0.5, rng)


def layout_mixed(level, area, rng, n):
    """Two different layouts side by side, split by a wall with a few gaps."""
    c0, r0, c1, r1 = area
    split = rng.randint(c0 + 14, c1 - 14)
    left, right = rng.sample(('pillars', 'rooms', 'corridors', 'maze', 'cave', 'split'), 2)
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
    'split': layout_split,
    'corridors': layout_corridors,
    'cave': layout_cave,
    'maze': layout_maze,
    'mixed': layout_mixed,
}


# Set pieces: each returns the player's and the transporter's cells and the
# cells where robots should wait, or None to let the placement choose.

def piece_arena(level, area, rng, n):
    c0, r0, c1, r1 = area
    cx, cy = (c0 + c1) // 2, (r0 + r1) // 2
    level.diamond(cx, cy, rng.randint(3, 4))
    # A ring of pillars around the middle, alternating blocks and corners.
    for k, c in enumerate(range(c0 + 5, c1 - 4, 4)):
        level.set(c, r0 + 3, '5' if k % 2 else '9')
        level.set(c, r1 - 3, '5' if k % 2 else '6')
    for r in (cy - 2, cy + 2):
        level.set(c0 + 8, r, '5')
        level.set(c1 - 8, r, '5')
    return (c0 + 1, cy), (c1 - 1, cy + rng.choice((-1, 1))), None


def piece_run(level, area, rng, n):
    """A long run up and down the field through lanes split by walls with
    one gap at alternating ends, pillars for cover and alcoves to hide in."""
    c0, r0, c1, r1 = area
    lanes = 4 if n < 50 else 5
    width = (c1 - c0 + 1 - (lanes - 1)) // lanes
    x = c0
    walls = []
    for k in range(lanes - 1):
        x += width
        walls.append(x)
        kind = rng.choice('5512')
        for r in range(r0, r1 + 1):
            level.set(x, r, kind)
        gap = r1 - 1 if k % 2 == 0 else r0
        for r in (gap, gap + 1):
            level.set(x, r, '0')
        x += 1
    waits = []
    starts = [c0] + [w + 1 for w in walls]
    for k, sx in enumerate(starts):
        ex = (walls[k] - 1) if k < len(walls) else c1
        for r in range(r0 + 3, r1 - 2, 4):
            if rng.random() < 0.7:
                c = rng.randint(sx, ex)
                level.set(c, r, rng.choice('5675895'))
        waits.append((rng.randint(sx, ex), rng.randint(r0 + 2, r1 - 2)))
    player = (c0, r0)
    exit_cell = (c1, r1 if lanes % 2 else r0)
    return player, exit_cell, waits


def piece_fortress(level, area, rng, n):
    """The transporter inside a keep of blocks with two gates and an inner
    ring of thin walls; the grounds around it hold pillars."""
    c0, r0, c1, r1 = area
    kx0 = rng.randint(c0 + 16, c1 - 22)
    ky0 = r0 + 3
    kx1, ky1 = kx0 + 16, r1 - 3
    level.box(kx0, ky0, kx1, ky1, '5')
    level.thin_room(kx0 + 3, ky0 + 3, kx1 - 3, ky1 - 3, 2, rng)
    gates = [(kx0, (ky0 + ky1) // 2), (kx1, (ky0 + ky1) // 2), ((kx0 + kx1) // 2, ky0), ((kx0 + kx1) // 2, ky1)]
    # The gates face away from the player, who must walk round the keep.
    gates = [gates[1], gates[rng.choice((2, 3))]]
    for gx, gy in gates:
        if gx in (kx0, kx1):
            level.set(gx, gy, '0')
            level.set(gx, gy + 1, '0')
        else:
            level.set(gx, gy, '0')
            level.set(gx + 1, gy, '0')
    # Towers at the keep's corners.
    for tx, ty in ((kx0, ky0), (kx1, ky0), (kx0, ky1), (kx1, ky1)):
        level.fill(tx - 1, ty - 1, tx + 1, ty + 1, '5')
    for _ in range(rng.randint(4, 8)):
        c, r = rng.randint(c0 + 2, c1 - 2), rng.randint(r0 + 1, r1 - 1)
        if not (kx0 - 3 <= c <= kx1 + 3):
            level.set(c, r, rng.choice('56789'))
    exit_cell = ((kx0 + kx1) // 2, (ky0 + ky1) // 2)
    waits = [(kx0 + 2, ky0 + 2), (kx1 - 2, ky1 - 2), (kx1 - 2, ky0 + 2), (kx0 + 2, ky1 - 2),
             (exit_cell[0] - 2, exit_cell[1]), (exit_cell[0] + 2, exit_cell[1])]
    player = (c0, rng.choice((r0, r1)))
    return player, exit_cell, waits


def piece_cells(level, area, rng, n):
    """A block of prison cells of thin walls on both sides of a hallway;
    robots wait in the cells, the transporter in the last one."""
    c0, r0, c1, r1 = area
    mid = (r0 + r1) // 2
    hall0, hall1 = mid - 1, mid + 1
    width = rng.choice((5, 6, 7))
    waits = []
    x = c0 + 4
    last = None
    while x + width - 1 <= c1:
        for y0, y1, door_row in ((r0, hall0 - 1, hall0 - 1), (hall1 + 1, r1, hall1 + 1)):
            level.thin_room(x, y0, x + width - 1, y1, 0, rng, solid=rng.random() < 0.25)
            d = rng.randint(x + 1, x + width - 3)
            level.set(d, door_row, '0')
            level.set(d + 1, door_row, '0')
            waits.append((x + width // 2, (y0 + y1) // 2))
            last = (x + width // 2, (y0 + y1) // 2)
        x += width
    rng.shuffle(waits)
    waits = [w for w in waits if w != last]
    return (c0, mid), last, waits


def piece_gauntlet(level, area, rng, n):
    """A maze ending in a fortress: the hardest levels."""
    c0, r0, c1, r1 = area
    layout_maze(level, (c0, r0, c1 - 12, r1), rng, n)
    for r in range(r0, r1 + 1):
        level.set(c1 - 11, r, '5')
    # Gates from the maze's corridors through its solid east end.
    for r in (r0, r0 + 6, r0 + 12):
        for c in range(c1 - 14, c1 - 10):
            level.set(c, r, '0')
            level.set(c, r + 1, '0')
    level.diamond(c1 - 5, r0 + 4, 2)
    level.diamond(c1 - 5, r1 - 4, 2)
    exit_cell = (c1 - 1, (r0 + r1) // 2)
    waits = [(c1 - 8, r0 + 2), (c1 - 8, r1 - 2), (c1 - 3, (r0 + r1) // 2 - 2), (c1 - 3, (r0 + r1) // 2 + 2),
             (c1 - 2, r0 + 1), (c1 - 2, r1 - 1)]
    return (c0, rng.randint(r0, r1)), exit_cell, waits


PIECES = {
    10: ('arena', piece_arena),
    20: ('run', piece_run),
    30: ('cave', layout_cave),
    40: ('fortress', piece_fortress),
    50: ('cells', piece_cells),
    60: ('run', piece_run),
    70: ('fortress', piece_fortress),
    80: ('cells', piece_cells),
    90: ('gauntlet', piece_gauntlet),
    95: ('fortress', piece_fortress),
    99: ('gauntlet', piece_gauntlet),
}

# The ordinary levels take their layouts in turn by stage: open halls and
# pillars to learn in, then thin-walled rooms, then corridors, caves and
# mazes, and at the end tight mazes and mixed bases.
STAGES = [
    (10, ('hall', 'pillars', 'rooms', 'hall', 'split')),
    (30, ('rooms', 'pillars', 'split', 'hall', 'cave', 'corridors', 'rooms', 'mixed')),
    (60, ('rooms', 'corridors', 'split', 'maze', 'cave', 'mixed', 'pillars', 'rooms')),
    (100, ('maze', 'mixed', 'split', 'cave', 'maze', 'corridors', 'rooms', 'mixed')),
]


def choose_layout(n):
    for end, kinds in STAGES:
        if n < end:
            return kinds[n % len(kinds)]
    return 'maze'


def robots_for(n):
    """Three robots after the teaching levels, rising to 24 by level 88."""
    return min(24, 3 + (n - 5) * 21 // 83)


def nearest_floor(level, cell, area):
    """The floor cell closest to cell, clearing it when the walls cover the
    whole neighbourhood."""
    c0, r0, c1, r1 = area
    best = None
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            if level.empty(c, r):
                d = abs(c - cell[0]) + abs(r - cell[1])
                if best is None or d < best[0]:
                    best = (d, (c, r))
    return best[1] if best else None


def make_level(n, seed):
    if n in HAND_MADE:
        return hand_made(n), 'taught'
    rng = random.Random(seed)
    level = Level()
    # The first levels use a smaller room; the field grows to the whole area.
    if n < 10:
        width = 26 + (n - 5) * 4
        height = 12 + (n - 5)
        c0 = LEFT + rng.randint(0, RIGHT - LEFT - width)
        r0 = TOP + rng.randint(0, BOTTOM - TOP - height)
        border = (c0, r0, c0 + width, r0 + height)
    else:
        border = (LEFT, TOP, RIGHT, BOTTOM)
    level.box(*border)
    area = (border[0] + 1, border[1] + 1, border[2] - 1, border[3] - 1)

    piece = PIECES.get(n)
    player = exit_cell = None
    waits = []
    if piece:
        kind, draw = piece
        result = draw(level, area, rng, n)
        if result:
            player, exit_cell, waits = result
            waits = waits or []
    else:
        kind = choose_layout(n)
        LAYOUTS[kind](level, area, rng, n)

    if player:
        player = nearest_floor(level, player, area)
    if player is None:
        # The player starts near one side of the field.
        floor = [(c, r) for r in range(area[1], area[3] + 1) for c in range(area[0], area[2] + 1) if level.empty(c, r)]
        side = rng.choice(('west', 'east', 'north', 'south'))
        key = {'west': lambda p: p[0], 'east': lambda p: -p[0], 'north': lambda p: p[1], 'south': lambda p: -p[1]}[side]
        candidates = sorted(floor, key=key)[:max(8, len(floor) // 12)]
        player = rng.choice(candidates)
    dist = robot_distances(level, player, area)
    reachable = sorted(p for p in dist if p != player)
    if len(reachable) < 30:
        return None, kind

    if exit_cell:
        exit_cell = nearest_floor(level, exit_cell, area)
        if exit_cell not in dist or exit_cell == player:
            return None, kind
    else:
        # The transporter: further away as the levels go on.
        far = max(dist.values())
        target = min(far, 18 + n * 0.6) * rng.uniform(0.9, 1.0)
        exit_cell = min(reachable, key=lambda p: (abs(dist[p] - target), rng.random()))
    level.set(*exit_cell, '!')
    # The transporter closes its cell to the robots: measure again without it.
    dist = robot_distances(level, player, area)
    reachable = sorted(p for p in dist if p != player)

    # Robots: never near the start nor in its sight, never on the start's
    # north-west diagonal (they aim south-east at first), kept apart from
    # each other. Later levels put some of them around the transporter and
    # some in side rooms off the way there.
    count = robots_for(n)
    keep_away = max(6, 14 - n // 8)
    pc, pr = player

    def allowed(p):
        c, r = p
        if p not in dist or dist[p] < keep_away:
            return False
        if c < pc and r < pr and abs((pc - c) - (pr - r)) <= 1:
            return False
        if dist[p] < 20 and sees(level, p, player):
            return False
        return all(abs(c - q[0]) + abs(r - q[1]) >= 2 for q in placed)

    placed = []
    # Waiting places the layout asked for.
    for w in waits[:count]:
        p = nearest_floor(level, w, area)
        if p and allowed(p):
            placed.append(p)
    # Guards close to the transporter.
    guards = 0 if n < 8 else min(count // 3, 1 + n // 15)
    near_exit = [p for p in reachable if abs(p[0] - exit_cell[0]) + abs(p[1] - exit_cell[1]) <= 5]
    rng.shuffle(near_exit)
    for p in near_exit:
        if guards <= 0 or len(placed) >= count:
            break
        if allowed(p):
            placed.append(p)
            guards -= 1
    # Ambushers in side rooms: off the way to the transporter but not far.
    ambush = 0 if n < 12 else min(count // 3, 1 + n // 12)
    way = shortest_way(dist, player, exit_cell, level, area)
    off = multi_distances(level, way, area)
    side_cells = [p for p in reachable if 3 <= off.get(p, 99) <= 8]
    rng.shuffle(side_cells)
    for p in side_cells:
        if ambush <= 0 or len(placed) >= count:
            break
        if allowed(p):
            placed.append(p)
            ambush -= 1
    # The rest anywhere, spread out.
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
        level.set(*p, rng.choice(ROBOT_LETTERS))
    level.set(*player, 'a')
    if rng.random() < 0.5 and n not in PIECES:
        level.mirror(rng.random() < 0.5, rng.random() < 0.5)
    return level, kind


def shortest_way(dist, player, exit_cell, level, area):
    """The floor cells of one shortest way from the player to beside the
    transporter."""
    ec, er = exit_cell
    ends = [(ec + dc, er + dr) for dc, dr in STEPS8 if (ec + dc, er + dr) in dist]
    if not ends:
        return [player]
    at = min(ends, key=lambda p: dist[p])
    way = [at]
    while dist[at] > 0:
        c, r = at
        at = min(((c + dc, r + dr) for dc, dr in STEPS8 if (c + dc, r + dr) in dist),
                 key=lambda p: dist[p])
        way.append(at)
    return way


def multi_distances(level, seeds, area):
    dist = {}
    queue = deque()
    for s in seeds:
        dist[s] = 0
        queue.append(s)
    c0, r0, c1, r1 = area
    while queue:
        c, r = queue.popleft()
        for dc, dr in STEPS8[:4]:
            p = (c + dc, r + dr)
            if c0 <= p[0] <= c1 and r0 <= p[1] <= r1 and p not in dist and level.empty(*p):
                dist[p] = dist[(c, r)] + 1
                queue.append(p)
    return dist


# The teaching levels, drawn by hand. Each is placed in the middle of the
# field; letters b..z are robots.
HAND_MADE = {
    # An open room: the transporter is in sight, one robot waits beside it.
    0: """
5555555555555555555555555
5000000000000000000000005
5000000000000000000000c05
5000000000000000000000005
5000000000000000000000005
50a00000000000000000!0005
5000000000000000000000005
5000000000000000000000005
5000000000000000000000005
5555555555555555555555555
""",
    # Pillars: the robots come at slants, so the player learns to turn and
    # aim; the transporter hides in an alcove.
    1: """
5555555555555555555555555555
5000000000000000000000000d05
5000000000000000000000000005
5000005500000000000550000005
5000005500000000000550000005
5000000000000000000000000005
50a0000000000000000000000005
5000000000000000000000000005
5000005500000000000550000005
5000005500000000000550000005
5000000000000000000000555555
500000000000000000000050!005
5000000000000000f00000000005
5555555555555555555555555555
""",
    # Two rooms and a door; a robot in each, a third guarding the exit.
    2: """
555555555555555555555555555555555
500000000000000500000000000000005
500000000000000500000000000000e05
500000000000000500000000000000005
50a000000000000000000055555000005
500000000000000000000050!00000005
500000000000000500000050000000005
500000000000000500000055555500005
500000000000000500000000000000005
5000000000000j0500000000000000g05
555555555555555555555555555555555
""",
    # Thin walls and corner pieces: a room in the hall, open on two sides,
    # and diamond pillars with slanted faces.
    3: """
5555555555555555555555555555555555555
5000000000000000000000000000000000005
5000000000000000000000000000000000h05
5000000000733333333333333360000000005
5000000000200000000000000010000000005
5000000000200000000000000010000000005
50a0000000200000000!000000000000k0005
5000000000200000000000000000000000005
5000000000200000000000000010000000005
5000000000200000000000000010000000005
5000800000844444444444444490000090005
5008560000000000000000000000000985005
5000700000000000000000000000000060005
5000000000000000000000000000000000m05
5555555555555555555555555555555555555
""",
    # A corridor out of the start room, a pillared hall, and the first
    # transporter with a guard beside it.
    4: """
5555555555555555555555555555555555555555
5000000005000000000000000000000000000005
5000000005000000000000000000000000000q05
5000000005000005000005000005000000000005
50a0000000000000000000000000000000000005
5000000005000005000005000005000000000005
5000000005000000000000000000000000000005
5555005555000000000000000000000007333335
5000000005000005000005000005000002000005
5000000005000000000000000000000002!00005
5000000005000000000000000000000002000005
500v000005000005000005000005000002000r05
5000000005000000000000000000000000000005
5555555555555555555555555555555555555555
""",
}


def hand_made(n):
    rows = [line for line in HAND_MADE[n].strip('\n').split('\n')]
    width = len(rows[0])
    assert all(len(line) == width for line in rows), 'level %d: ragged rows' % n
    assert width <= RIGHT - LEFT + 1 and len(rows) <= BOTTOM - TOP + 1
    level = Level()
    c0 = LEFT + (RIGHT - LEFT + 1 - width) // 2
    r0 = TOP + (BOTTOM - TOP + 1 - len(rows)) // 2
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            level.set(c0 + c, r0 + r, ch)
    return level


# Tries out of the play-tester's five that a level must at least be cleared
# in: every try for the first levels, then gently fewer, and at least one
# for the last ones. A level below its floor is much harder than the levels
# after it.
def clear_floor(n):
    if n < 30:
        return 5
    if n < 60:
        return 4
    if n < 80:
        return 3
    if n < 90:
        return 2
    return 1


# Seed steps the play-tester asked for (see --playtest), by level.
PLAYTEST_STEPS = {10: 1, 51: 2, 59: 1, 61: 1, 79: 2, 84: 1, 88: 1, 99: 1}


def playtest(binary, folder, n):
    """Tries (out of 5) in which the play-tester clears level n of folder."""
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, 'nobody'))
    out = subprocess.run([binary, '--data', folder, '--playtest', '--level', str(n)],
                         capture_output=True, text=True, env=env).stdout
    for line in out.splitlines():
        if line.startswith('level %02d ' % n):
            return int(line.split('cleared ')[1].split('/')[0]), line
    raise SystemExit('no play-tester line for level %d:\n%s' % (n, out))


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
    args = sys.argv[2:]
    binary = args[args.index('--check') + 1] if '--check' in args else None
    tester = args[args.index('--playtest') + 1] if '--playtest' in args else None
    only = None
    if '--levels' in args:
        only = [int(x) for x in args[args.index('--levels') + 1].split(',')]
    os.makedirs(out_folder, exist_ok=True)
    seeds = {n: 1000 + 7919 * n for n in range(100)}
    kinds = {}

    def write(n):
        for _ in range(500):
            level, kind = make_level(n, seeds[n])
            if level is not None:
                break
            seeds[n] += 1
        else:
            raise SystemExit('earth%02d: no seed gives a level' % n)
        kinds[n] = kind
        with open(os.path.join(out_folder, 'earth%02d.dat' % n), 'w', newline='') as f:
            f.write(level.text())

    for n in range(100):
        write(n)
    report = ''
    if binary:
        for _ in range(50):
            with tempfile.TemporaryDirectory() as tmp:
                os.symlink(os.path.abspath(out_folder), os.path.join(tmp, 'level'))
                failing, report = check(binary, tmp)
            if not failing:
                break
            for name in sorted(failing):
                n = int(name[5:7])
                if n in HAND_MADE:
                    print(report)
                    return 1
                seeds[n] += 1
                write(n)
        else:
            print(report)
            return 1
    # Levels drawn again after the checker passed them, by the play-tester's
    # measure; each step is checked again.
    def redraw_checked(n, bump):
        seeds[n] += bump
        write(n)
        if binary:
            for _ in range(50):
                with tempfile.TemporaryDirectory() as tmp:
                    os.symlink(os.path.abspath(out_folder), os.path.join(tmp, 'level'))
                    failing, _ = check(binary, tmp)
                if 'earth%02d' % n not in failing:
                    return
                seeds[n] += 1
                write(n)
            raise SystemExit('earth%02d: no seed passes the checker' % n)

    for n, bump in sorted(PLAYTEST_STEPS.items()):
        redraw_checked(n, bump)
    if tester:
        found = {}
        for n in (only if only is not None else range(100)):
            if n in HAND_MADE:
                continue
            start = seeds[n]
            with tempfile.TemporaryDirectory() as tmp:
                os.symlink(os.path.abspath(out_folder), os.path.join(tmp, 'level'))
                cleared, line = playtest(tester, tmp, n)
            best = (cleared, seeds[n])
            print(line, flush=True)
            for _ in range(6):
                if cleared >= clear_floor(n):
                    break
                redraw_checked(n, 1)
                with tempfile.TemporaryDirectory() as tmp:
                    os.symlink(os.path.abspath(out_folder), os.path.join(tmp, 'level'))
                    cleared, line = playtest(tester, tmp, n)
                print('  seed %d: %s' % (seeds[n], line), flush=True)
                best = max(best, (cleared, seeds[n]), key=lambda b: b[0])
            if seeds[n] != best[1]:
                seeds[n] = best[1]
                write(n)
            if seeds[n] != start:
                found[n] = seeds[n] - start + PLAYTEST_STEPS.get(n, 0)
        if found:
            print('PLAYTEST_STEPS = %r' % dict(sorted({**PLAYTEST_STEPS, **found}.items())))
        if binary:
            with tempfile.TemporaryDirectory() as tmp:
                os.symlink(os.path.abspath(out_folder), os.path.join(tmp, 'level'))
                _, report = check(binary, tmp)

    steps = {}
    for line in report.splitlines():
        if line.startswith('OK level/earth'):
            steps[int(line[14:16])] = line.split()[-2]
    for n in range(100):
        print('earth%02d seed %d %s %s' % (n, seeds[n], kinds[n], steps.get(n, '')))
    return 0


if __name__ == '__main__':
    sys.exit(main())
