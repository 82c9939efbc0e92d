#!/usr/bin/env python3
"""Writes docs/levels.md: the table of the shipped levels with the play-tester's
measure of each.

    droidmaze --check-levels > check.txt
    droidmaze --playtest > playtest.txt
    tools/levelgen/levels_table.py LAYOUTS check.txt playtest.txt > docs/levels.md

playtest.txt may gather the lines of several runs (a level's line is the same
whether it is played alone with --level or in the run of all hundred); the
last line of each level counts.

LAYOUTS is what tools/levelgen/levelgen.py prints at its end (one line per
level: name, seed, layout, steps).
"""
import re
import sys


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    layouts, robots, steps, results = {}, {}, {}, {}
    for line in open(sys.argv[1]):
        m = re.match(r'earth(\d\d) seed \d+ (\S+)', line)
        if m:
            layouts[int(m.group(1))] = m.group(2)
    for line in open(sys.argv[2]):
        m = re.match(r'OK level/earth(\d\d)\.dat: (\d+) robots, transporter reachable in (\d+) steps', line)
        if m:
            robots[int(m.group(1))] = int(m.group(2))
            steps[int(m.group(1))] = int(m.group(3))
    for line in open(sys.argv[3]):
        m = re.match(r'level (\d\d) earth: cleared (\d+)/(\d+), median (\S+) frames, ([\d.]+) deaths per try', line)
        if m:
            results[int(m.group(1))] = (int(m.group(2)), int(m.group(3)), m.group(4), m.group(5))

    out = sys.stdout
    out.write('# The levels and how hard they are\n\n')
    out.write('Made by `tools/levelgen/levelgen.py` (levels 0..4 by hand), checked by\n'
              '`droidmaze --check-levels` and measured by `droidmaze --playtest`: a simple\n'
              'player plays each level five times (the tries differ by their seed) through\n'
              'the game\'s own frame loop. A try ends at the warp to the next level or,\n'
              'unfinished, after 2500 frames; a death restarts the level within the try.\n\n'
              '- *steps*: the player\'s two-pixel steps from its start to the transporter,\n'
              '  the shortest way, as the checker walks it;\n'
              '- *cleared*: tries out of five that reached the transporter;\n'
              '- *median*: frames from the level\'s start to the transporter over the\n'
              '  cleared tries (12.5 frames are one second of play);\n'
              '- *deaths*: deaths per try, cleared or not.\n\n'
              'The generator draws again (with the next seed) any level that the simple\n'
              'player clears less often than its place allows: every try up to level 29,\n'
              'four of five up to 59, three up to 79, two up to 89 and one after.\n\n')
    cleared = sum(r[0] for r in results.values())
    tries = sum(r[1] for r in results.values())
    deaths = sum(float(r[3]) * r[1] for r in results.values())
    if tries:
        out.write('All levels: %d of %d tries cleared (%d %%), %.2f deaths per try.\n\n' %
                  (cleared, tries, 100 * cleared // tries, deaths / tries))
    out.write('| level | layout | robots | steps | cleared | median frames | deaths per try |\n')
    out.write('|---:|---|---:|---:|---:|---:|---:|\n')
    for n in range(100):
        cleared, tries, median, deaths = results.get(n, (0, 0, '-', '-'))
        out.write('| %02d | %s | %s | %s | %d/%d | %s | %s |\n' % (
            n, layouts.get(n, '?'), robots.get(n, '?'), steps.get(n, '?'), cleared, tries, median, deaths))
    return 0


if __name__ == '__main__':
    sys.exit(main())
