#!/usr/bin/env python3
"""The browser build's speed next to the native game's.

    bench/web/run.py [NATIVE_BUILD [WEB_BUILD]]

1. The timedemo of a busy replay (level 95, 24 robots, bench/web/busy.keys),
   native and in headless Chromium (index.html?...&timedemo), each with the
   state dump the page keeps.
2. Paced play in the browser: the CPU time Chromium's processes use while the
   page plays the same replay paced for PACED_SECONDS (default 20), as a share
   of one core.
Run it on a quiet machine; other load shows in both figures.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, 'tests', 'web'))
import web_test  # noqa: E402

LEVEL = '95'
KEYS = os.path.join(HERE, 'busy.keys')
PACED_SECONDS = float(os.environ.get('PACED_SECONDS', '20'))
# The browser window, WIDTHxHEIGHT: 1400x1040 shows the game at scale 2.
WINDOW = os.environ.get('WINDOW', '1400x1040')


def native_rate(native_build):
    with tempfile.TemporaryDirectory() as user:
        result = subprocess.run([os.path.join(native_build, 'droidmaze'), '--no-title', '--level', LEVEL,
                                 '--timedemo', KEYS, '--dump-state', os.path.join(user, 'd.jsonl')],
                                env=dict(os.environ, XDG_DATA_HOME=user), stdout=subprocess.PIPE, check=True)
    return result.stdout.decode().strip()


def process_tree_cpu(root):
    """User and system seconds of root and every process below it."""
    ticks = os.sysconf('SC_CLK_TCK')
    children, cpu = {}, {}
    for pid in os.listdir('/proc'):
        if not pid.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % pid) as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(pid))
        cpu[int(pid)] = (int(fields[11]) + int(fields[12])) / ticks
    total, todo = 0.0, [root]
    while todo:
        pid = todo.pop()
        total += cpu.get(pid, 0.0)
        todo.extend(children.get(pid, []))
    return total


def main():
    native_build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build'))
    web_build = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'build-web'))
    native_line = native_rate(native_build)
    print('native  ', native_line)
    web_test.VIEW_WIDTH, web_test.VIEW_HEIGHT = (int(v) for v in WINDOW.split('x'))
    work = tempfile.mkdtemp(prefix='droidmaze-bench-web-')
    web_test.HERE = HERE  # the key script is served from here
    server = web_test.start_server(web_build)
    browser = web_test.Browser(os.path.join(work, 'profile'))
    try:
        browser.open_page()
        base = 'http://127.0.0.1:%d/index.html?no-title&level=%s&play=keys/busy.keys' % (server.server_address[1],
                                                                                     LEVEL)
        web_test.CASE_SECONDS = 600
        browser.call('Page.navigate', {'url': base + '&timedemo'})
        deadline = time.time() + 600
        while browser.evaluate('document.title') != 'droidmaze - finished' and time.time() < deadline:
            time.sleep(0.5)
        line = browser.evaluate("document.getElementById('status').textContent")
        print('browser ', line)
        # Paced: the page plays in real time; measure a stretch in the middle.
        browser.call('Page.navigate', {'url': base})
        time.sleep(5)
        cpu0, wall0 = process_tree_cpu(browser.process.pid), time.time()
        time.sleep(PACED_SECONDS)
        cpu1, wall1 = process_tree_cpu(browser.process.pid), time.time()
        print('paced    Chromium used %.1f %% of a core over %.0f s of play in a %s window'
              % (100.0 * (cpu1 - cpu0) / (wall1 - wall0), wall1 - wall0, WINDOW))
        match = re.search(r'([\d.]+) fps', line or '')
        native = re.search(r'([\d.]+) fps', native_line)
        if match and native:
            print('ratio    native / browser = %.2f' % (float(native.group(1)) / float(match.group(1))))
    finally:
        browser.close()
        server.shutdown()
        server.server_close()


if __name__ == '__main__':
    sys.exit(main())
