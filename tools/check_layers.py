#!/usr/bin/env python3
"""Checks that the source's layers point one way.

    platform <- assets <- simulation (world, actors, lasers) <- game
             <- shell, automation <- main (src/shell/main.cpp)

A file may include headers of its own layer and of the layers below it,
never of a layer above. Only the backend files (src/platform/backend_*.cpp)
know SDL, and no backend file reaches into another backend's file. Prints
every breach and exits 1 when there is one.

usage: check_layers.py SRC_DIR
"""
import pathlib
import re
import sys

RANKS = {
    "platform": 0,
    "assets": 1,
    "world": 2, "actors": 2, "lasers": 2,
    "game": 3,
    "shell": 4, "automation": 4,
}
MAIN = pathlib.PurePosixPath("shell/main.cpp")
MAIN_RANK = 5
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
BACKEND = re.compile(r"^platform/backend_(\w+)\.(cpp|h)$")
# backend_ops.h is the table every backend fills in, not a backend.
SHARED_BACKEND_FILES = {"ops"}


def rank_of(relative):
    if relative == MAIN:
        return MAIN_RANK
    return RANKS.get(relative.parts[0]) if len(relative.parts) > 1 else None


def backend_of(relative):
    match = BACKEND.match(str(relative))
    if match and match.group(1) not in SHARED_BACKEND_FILES:
        return match.group(1)
    return None


def check(src):
    breaches = []
    files = sorted(p for p in src.rglob("*") if p.suffix in (".cpp", ".h"))
    for path in files:
        relative = pathlib.PurePosixPath(path.relative_to(src).as_posix())
        rank = rank_of(relative)
        if rank is None:
            breaches.append(f"{relative}: in no layer (folders: {', '.join(sorted(RANKS))})")
            continue
        backend = backend_of(relative)
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            where = f"{relative}:{number}"
            if "SDL" in line and backend is None:
                breaches.append(f"{where}: SDL outside the backend files: {line.strip()}")
            match = INCLUDE.match(line)
            if not match or match.group(1) != '"':
                continue
            target = pathlib.PurePosixPath(match.group(2))
            target_rank = rank_of(target)
            if target_rank is None:
                breaches.append(f"{where}: includes {target}, which is in no layer")
            elif target_rank > rank:
                breaches.append(f"{where}: includes {target}, a layer above {relative.parts[0]}")
            target_backend = backend_of(target)
            if target_backend is not None and target_backend != backend:
                breaches.append(f"{where}: reaches into another backend's file {target}")
            if str(target) == "platform/backend_ops.h" and relative.parts[0] != "platform":
                breaches.append(f"{where}: the backend table is the platform's own")
    return breaches


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    breaches = check(pathlib.Path(sys.argv[1]))
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
