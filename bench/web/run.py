#!/usr/bin/env python3
"""The browser build's speed next to the native game's.

    bench/web/run.py [NATIVE_BUILD [WEB_BUILD [OTHER_WEB_BUILD]]]

1. The timedemo of a busy replay (level 95, 24 robots, bench/web/busy.keys),
   native and in headless Chromium (index.html?...&timedemo), ROUNDS times each
   (default 3); the medians and their ratio.
2. Paced play in the browser: the page plays the same replay in real time, in
   a window where the game shows at scale 2 and in one where it shows at
   scale 1 (WINDOWS, default "1400x1040 800x600"). After WARMUP seconds
   (default 10: the page loads and the browser compiles the game's hot code
   a second time, faster) the CPU time of all of Chromium's processes (the
   browser, the page's renderer, the GPU process that composites the screen
   even without a graphics card, and the audio, network and storage services)
   is read over SAMPLES stretches of SAMPLE_SECONDS each (default 5 x 8 s),
   each as a share of one core; printed are the median stretch, the lowest
   and highest, and the whole time by process. Sound plays as it does after a
   player's first key press (the browser is told to allow it without one);
   SOUND=0 keeps it held, as a page nobody has touched does.
The machine's load average is printed before and after: other load shows in
every figure, so run it on a quiet machine, or read the medians.

With OTHER_WEB_BUILD (say, a build of the commit before a change), step 2
plays both builds at once, each in a browser of its own, and reads both over
the same stretches. A virtual machine's speed drifts by a third in minutes,
which swamps a difference of a tenth measured one build after the other;
side by side, both see the same machine (each takes a tenth of one core of
two). The median difference of the stretches is printed too. The browser
started first read about half a point higher on the machine this was written
on, whichever build it played, so each window is played twice, the second
time with the two browsers started the other way round.
"""
import os
import re
import statistics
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
ROUNDS = int(os.environ.get('ROUNDS', '3'))
WINDOWS = os.environ.get('WINDOWS', '1400x1040 800x600').split()
WARMUP = float(os.environ.get('WARMUP', '10'))
SAMPLES = int(os.environ.get('SAMPLES', '5'))
SAMPLE_SECONDS = float(os.environ.get('SAMPLE_SECONDS', '8'))
SOUND = os.environ.get('SOUND', '1') != '0'
# The page's state dump, one line a frame, counts the frames played.
FRAMES = ("(function(){try{return FS.readFile('/tmp/state.jsonl').filter(function(c){return c==10}).length}"
          "catch(e){return -1}})()")


def load_average():
    with open('/proc/loadavg') as f:
        return ' '.join(f.read().split()[:3])


def native_rate(native_build):
    with tempfile.TemporaryDirectory() as user:
        result = subprocess.run([os.path.join(native_build, 'droidmaze'), '--no-title', '--level', LEVEL,
                                 '--timedemo', KEYS, '--dump-state', os.path.join(user, 'd.jsonl')],
                                env=dict(os.environ, XDG_DATA_HOME=user), stdout=subprocess.PIPE, check=True)
    return result.stdout.decode().strip()


def fps_of(line):
    match = re.search(r'([\d.]+) fps', line or '')
    return float(match.group(1)) if match else None


def chromium_processes(root):
    """CPU seconds (user and system) and kind of root and every process below it."""
    ticks = os.sysconf('SC_CLK_TCK')
    children, found = {}, {}
    for pid in os.listdir('/proc'):
        if not pid.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % pid) as f:
                fields = f.read().rsplit(')', 1)[1].split()
            with open('/proc/%s/cmdline' % pid) as f:
                # Chromium rewrites its command line as one string.
                words = f.read().replace('\0', ' ').split()
        except OSError:
            continue
        kind = 'browser'
        for word in words:
            if word.startswith('--type='):
                kind = word[len('--type='):]
            elif word.startswith('--utility-sub-type='):
                kind = word[len('--utility-sub-type='):].split('.')[0]
        children.setdefault(int(fields[1]), []).append(int(pid))
        found[int(pid)] = ((int(fields[11]) + int(fields[12])) / ticks, kind)
    tree, todo = {}, [root]
    while todo:
        pid = todo.pop()
        if pid in found:
            tree[pid] = found[pid]
        todo.extend(children.get(pid, []))
    return tree


def cpu_between(before, after):
    """CPU seconds by process kind between two readings."""
    spent = {}
    for pid, (seconds, kind) in after.items():
        spent[kind] = spent.get(kind, 0.0) + seconds - before.get(pid, (0.0, kind))[0]
    return spent


def start_browser(work, window, extra):
    web_test.VIEW_WIDTH, web_test.VIEW_HEIGHT = (int(v) for v in window.split('x'))
    browser = web_test.Browser(os.path.join(work, 'profile-' + window), extra)
    browser.open_page()
    return browser


def browser_rates(browser, base):
    lines = []
    for _ in range(ROUNDS):
        browser.call('Page.navigate', {'url': base + '&timedemo'})
        deadline = time.time() + 600
        while browser.evaluate('document.title') != 'droidmaze - finished' and time.time() < deadline:
            time.sleep(0.25)
        lines.append(browser.evaluate("document.getElementById('status').textContent"))
    return lines


def paced(browsers, bases, window, names):
    """Plays the replay paced in each browser at once; prints each one's CPU."""
    for browser, base in zip(browsers, bases):
        browser.call('Page.navigate', {'url': base})
    time.sleep(WARMUP)
    shares = [[] for _ in browsers]
    totals = [{} for _ in browsers]
    frames, wall = [0] * len(browsers), 0.0
    for _ in range(SAMPLES):
        before = [chromium_processes(b.process.pid) for b in browsers]
        frames0, start = [b.evaluate(FRAMES) for b in browsers], time.time()
        time.sleep(SAMPLE_SECONDS)
        after = [chromium_processes(b.process.pid) for b in browsers]
        frames1, end = [b.evaluate(FRAMES) for b in browsers], time.time()
        for i in range(len(browsers)):
            spent = cpu_between(before[i], after[i])
            shares[i].append(100.0 * sum(spent.values()) / (end - start))
            for kind, seconds in spent.items():
                totals[i][kind] = totals[i].get(kind, 0.0) + seconds
            frames[i] += frames1[i] - frames0[i]
        wall += end - start
    for i, browser in enumerate(browsers):
        scale = browser.evaluate("Math.round(document.getElementById('canvas').getBoundingClientRect().width / 640)")
        sound = browser.evaluate("Module.webAudio ? Module.webAudio.context.state : 'none'")
        print('paced    %s%s window (scale %s, sound %s): Chromium used %.1f %% of a core (median of %d x %.0f s; '
              'lowest %.1f, highest %.1f) at %.2f frames/s'
              % (names[i], window, scale, sound, statistics.median(shares[i]), SAMPLES, SAMPLE_SECONDS,
                 min(shares[i]), max(shares[i]), frames[i] / wall))
        print('           by process: ' + ', '.join('%s %.1f' % (kind, 100.0 * seconds / wall)
                                                  for kind, seconds in sorted(totals[i].items(), key=lambda kv: -kv[1])
                                                  if seconds > 0))
    if len(browsers) == 2:
        differences = [b - a for a, b in zip(shares[0], shares[1])]
        print('           %sminus %s: median %+.1f points (each stretch: %s)'
              % (names[1], names[0], statistics.median(differences), ' '.join('%+.1f' % d for d in differences)))


def main():
    native_build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build'))
    web_build = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'build-web'))
    other_build = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    print('load     %s (1, 5, 15 min averages; the machine has %d cores)' % (load_average(), os.cpu_count()))
    native_lines = [native_rate(native_build) for _ in range(ROUNDS)]
    work = tempfile.mkdtemp(prefix='droidmaze-bench-web-')
    web_test.HERE = HERE  # the key script is served from here
    servers = [web_test.start_server(build) for build in [web_build] + ([other_build] if other_build else [])]
    bases = ['http://127.0.0.1:%d/index.html?no-title&level=%s&play=keys/busy.keys' % (server.server_address[1], LEVEL)
             for server in servers]
    base = bases[0]
    names = ['this ', 'other '] if other_build else ['']
    sound = ['--autoplay-policy=no-user-gesture-required'] if SOUND else []
    try:
        browser = start_browser(work, WINDOWS[0], [])
        try:
            browser_lines = browser_rates(browser, base)
        finally:
            browser.close()
        for line in native_lines:
            print('native  ', line)
        for line in browser_lines:
            print('browser ', line)
        native = statistics.median(fps_of(line) for line in native_lines)
        page = statistics.median(fps_of(line) for line in browser_lines)
        print('ratio    native / browser = %.2f (medians %.1f / %.1f fps)' % (native / page, native, page))
        orders = [[0, 1], [1, 0]] if other_build else [[0]]
        for window in WINDOWS:
            for order in orders:
                browsers = []
                try:
                    for i in order:
                        os.makedirs(os.path.join(work, str(i)), exist_ok=True)
                        browsers.append(start_browser(os.path.join(work, str(i)), window, sound))
                    paced(browsers, [bases[i] for i in order], window, [names[i] for i in order])
                finally:
                    for browser in browsers:
                        browser.close()
    finally:
        for server in servers:
            server.shutdown()
            server.server_close()
    print('load     %s' % load_average())


if __name__ == '__main__':
    sys.exit(main())
