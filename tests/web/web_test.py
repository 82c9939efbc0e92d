#!/usr/bin/env python3
"""The browser build against the native game, in a real browser.

Serves the web build on 127.0.0.1, opens it in headless Chromium (driven over
the DevTools pipe), plays key scripts through the page's query string and
compares, for each, the page's state line with the last line of the native
headless run's state dump, field by field, and the canvas as the screen shows
it (the integer scale undone) with the native screenshot of the same frame.
The editor case saves a level; a reload of the page must find it in the
browser's storage, as the native game finds it in the user folder.

    web_test.py NATIVE_BUILD WEB_BUILD
Exit 0: all identical; 1: a difference (printed); 77: the web build or the
browser is missing.
"""
import base64
import fcntl
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CHROMIUM = os.environ.get('DROIDMAZE_CHROMIUM') or shutil.which('chromium') or shutil.which('chromium-browser')
# The browser's window: the page scales the 640 x 480 canvas by 2 in it.
VIEW_WIDTH, VIEW_HEIGHT = 1400, 1040
# Paced play runs in real time (80 ms a frame, the title about 6 s); the
# longest case has ~130 frames. Not in Chromium's virtual time
# (--virtual-time-budget or Emulation.setVirtualTimePolicy), which would play
# the walk in a second or two: when the editor saves, the game waits for
# IndexedDB, which works in another process and is nothing virtual time
# waits for, so it runs the whole budget out at once and the page is read
# before the save is stored or the game has ended.
CASE_SECONDS = 90
# Cases whose key script makes the game sound (robots firing).
SOUNDING_CASES = {'fight'}
# The page queues its sound one buffer a wait ahead of the output; no buffer
# may be queued further ahead than this (the delay before a sound is heard).
MOST_QUEUED_SECONDS = 0.3

# Every buffer of sound the page queues: the output frame it starts on, its
# length, the output's clock when it was queued, its loudest sample, the rate,
# and whether the buffer was filled again before the output had played it the
# time before. Recorded by wrapping Web Audio's own start(), so the page needs
# no hook for it.
SOUND_TAP = """
(function () {
  var queued = window.soundQueue = [];
  var playedTo = new Map();
  var start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when) {
    var context = this.context, buffer = this.buffer, peak = 0;
    var clock = Math.floor(context.currentTime * context.sampleRate);
    var from = Math.round(when * context.sampleRate);
    for (var c = 0; c < buffer.numberOfChannels; ++c) {
      var data = buffer.getChannelData(c);
      for (var i = 0; i < data.length; ++i) peak = Math.max(peak, Math.abs(data[i]));
    }
    var early = playedTo.has(buffer) && playedTo.get(buffer) > clock;
    playedTo.set(buffer, from + buffer.length);
    queued.push([from, buffer.length, clock, peak, context.sampleRate, early]);
    return start.apply(this, arguments);
  };
})();
"""


# Each case: a name, its key script, the query's other options, the native
# options alike, and whether it runs in the user folder the previous case left.
CASES = [
    ('title', 'title.keys', 'level=0', ['--level', '0'], False),
    ('walk', 'walk.keys', 'no-title', ['--no-title'], False),
    ('fight', 'fight.keys', 'no-title&level=5', ['--no-title', '--level', '5'], False),
    ('editor', 'editor.keys', 'no-title', ['--no-title'], False),
    ('reload', 'walk.keys', 'no-title&world=edit_&level=0', ['--no-title', '--world', 'edit_', '--level', '0'], True),
]


class Failure(Exception):
    pass


# ---- PNG reading (8-bit RGB or RGBA, not interlaced), enough for both sides.

def read_png(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise Failure('not a PNG')
    at, chunks, header = 8, [], None
    while at + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            raise Failure('truncated PNG')
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            chunks.append(body)
        elif kind == b'IEND':
            break
        at += 12 + length
    if header is None:
        raise Failure('PNG without a header')
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise Failure('unexpected PNG format %s' % (header,))
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(b''.join(chunks))
    stride = width * step
    if len(raw) != height * (stride + 1):
        raise Failure('PNG data of the wrong size')
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + guess) & 255
            elif kind != 0:
                raise Failure('bad PNG filter %d' % kind)
        rows.append(bytes(line) if step == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
        previous = line
    return width, height, rows


# ---- the local server: GET only, only the web build and our key scripts.

def start_server(web_build):
    roots = {'/keys/': HERE}

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=web_build, **kwargs)

        def translate_path(self, path):
            for prefix, folder in roots.items():
                if path.startswith(prefix):
                    name = os.path.basename(path.split('?', 1)[0])
                    return os.path.join(folder, name)
            return super().translate_path(path)

        def end_headers(self):
            self.send_header('Cache-Control', 'no-store')
            super().end_headers()

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    return server


# ---- Chromium over the DevTools pipe (fd 3 to the browser, fd 4 from it).

class Browser:
    def __init__(self, profile, extra_args=()):
        to_browser, self.to_browser = self.high_pipe()
        self.from_browser, from_browser = self.high_pipe()
        args = [CHROMIUM, '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-extensions', '--mute-audio', '--force-color-profile=srgb',
                '--force-device-scale-factor=1', '--window-size=%d,%d' % (VIEW_WIDTH, VIEW_HEIGHT),
                '--user-data-dir=' + profile, '--remote-debugging-pipe'] + list(extra_args) + ['about:blank']
        # bash hands the pipe ends over as fds 3 and 4.
        wrapper = ['/bin/bash', '-c', 'exec 3<&%d 4>&%d %d<&- %d>&-; exec "$@"'
                   % (to_browser, from_browser, to_browser, from_browser), 'chromium'] + args
        self.process = subprocess.Popen(wrapper, pass_fds=(to_browser, from_browser),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self.buffer = b''
        self.next_id = 0
        self.session = None

    @staticmethod
    def high_pipe():
        """A pipe whose ends are numbered clear of 3 and 4."""
        ends = []
        for fd in os.pipe():
            ends.append(fcntl.fcntl(fd, fcntl.F_DUPFD, 10))
            os.close(fd)
        return ends

    def call(self, method, params=None, session=True, timeout=30):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session and self.session:
            message['sessionId'] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b'\0')
        deadline = time.time() + timeout
        while True:
            while b'\0' not in self.buffer:
                if time.time() > deadline:
                    raise Failure('the browser did not answer %s' % method)
                chunk = os.read(self.from_browser, 1 << 20)
                if not chunk:
                    raise Failure('the browser went away during %s' % method)
                self.buffer += chunk
            text, self.buffer = self.buffer.split(b'\0', 1)
            reply = json.loads(text)
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise Failure('%s: %s' % (method, reply['error']))
                return reply.get('result', {})

    def open_page(self):
        targets = self.call('Target.getTargets', session=False)['targetInfos']
        page = next(t for t in targets if t['type'] == 'page')
        self.session = self.call('Target.attachToTarget', {'targetId': page['targetId'], 'flatten': True},
                                 session=False)['sessionId']
        self.call('Emulation.setDeviceMetricsOverride',
                  {'width': VIEW_WIDTH, 'height': VIEW_HEIGHT, 'deviceScaleFactor': 1, 'mobile': False})

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', {'expression': expression, 'returnByValue': True})
        return result.get('result', {}).get('value')

    def close(self):
        try:
            self.call('Browser.close', session=False, timeout=5)
        except Failure:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)


def play_in_browser(browser, url):
    browser.call('Page.navigate', {'url': url})
    deadline = time.time() + CASE_SECONDS
    while browser.evaluate('document.title') != 'droidmaze - finished':
        if time.time() > deadline:
            status = browser.evaluate("document.getElementById('status').textContent")
            raise Failure('the page did not finish in %d s (status: %s)' % (CASE_SECONDS, status))
        time.sleep(0.25)
    info = browser.evaluate("(function(){var s=document.getElementById('state');"
                            "return [s.textContent, s.getAttribute('data-canvas'), s.getAttribute('data-exit'),"
                            "document.getElementById('status').textContent];})()")
    state, box, code, status = info
    if code != '0':
        raise Failure('the game in the page ended with %s (status: %s)' % (code, status))
    x, y, width, height = (int(v) for v in box.split())
    shot = browser.call('Page.captureScreenshot',
                        {'format': 'png', 'clip': {'x': x, 'y': y, 'width': width, 'height': height, 'scale': 1}})
    queued = browser.evaluate('window.soundQueue')
    return state, read_png(base64.b64decode(shot['data'])), queued


# ---- the native side.

def play_native(native_build, user, script, options, work, name):
    game = os.path.join(native_build, 'droidmaze')
    env = dict(os.environ, XDG_DATA_HOME=user)
    dump = os.path.join(work, name + '.jsonl')
    keys = os.path.join(HERE, script)

    def run(extra):
        result = subprocess.run([game, '--headless'] + options + ['--play', keys, '--dump-state', dump] + extra,
                                env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        if result.returncode != 0:
            raise Failure('native run ended with %d: %s' % (result.returncode, result.stdout.decode()[-400:]))

    # The user folder as it was, so the second run starts where the first did.
    before = os.path.join(work, name + '-user-before')
    shutil.copytree(user, before)
    run([])
    with open(dump) as f:
        lines = [line for line in f.read().split('\n') if line]
    if not lines:
        raise Failure('native run of %s wrote no state' % name)
    shutil.rmtree(user)
    shutil.copytree(before, user)
    png = os.path.join(work, name + '.png')
    run(['--screenshot', '%d:%s' % (len(lines) - 1, png)])
    with open(png, 'rb') as f:
        return lines[-1], read_png(f.read())


# ---- comparing.

def check_sound(name, queued):
    """The page's sound queue as the output plays it: each buffer starts where
    the one before ends, or later after a stall (a gap of silence), never
    over it (two mixes at once) and never in the past; none is queued further
    ahead than MOST_QUEUED_SECONDS, and none is filled again while it still
    plays. Returns the buffers and the gaps."""
    if not queued or len(queued) < 10:
        raise Failure('only %d buffers of sound were queued' % len(queued or []))
    rate = queued[0][4]
    gaps = 0
    for before, (start, frames, clock, peak, _, early) in zip([None] + queued, queued):
        if early:
            raise Failure('a buffer of sound was filled again before it had played')
        if start < clock:
            raise Failure('a buffer of sound was queued %d frames in the past' % (clock - start))
        if start + frames - clock > MOST_QUEUED_SECONDS * rate:
            raise Failure('sound was queued %.0f ms ahead' % (1000.0 * (start + frames - clock) / rate))
        if before is not None:
            end = before[0] + before[1]
            if start < end:
                raise Failure('a buffer of sound starts %d frames before the one before it ends' % (end - start))
            gaps += start > end
    if name in SOUNDING_CASES and max(entry[3] for entry in queued) == 0:
        raise Failure('the page played only silence')
    return len(queued), gaps


def compare_states(name, web_line, native_line):
    if not web_line:
        raise Failure('%s: the page wrote no state line' % name)
    web, native = json.loads(web_line), json.loads(native_line)
    if list(web) != list(native):
        raise Failure('%s: the fields differ: %s against %s' % (name, list(web), list(native)))
    wrong = [key for key in native if web[key] != native[key]]
    if wrong:
        raise Failure('%s: fields differ: %s' % (name, '; '.join(
            '%s page %s native %s' % (key, json.dumps(web[key])[:200], json.dumps(native[key])[:200]) for key in wrong)))


def compare_pictures(name, shown, native):
    width, height, rows = shown
    nwidth, nheight, nrows = native
    if (nwidth, nheight) != (640, 480):
        raise Failure('%s: native screenshot is %dx%d' % (name, nwidth, nheight))
    if width % 640 or height % 480 or width // 640 != height // 480:
        raise Failure('%s: the canvas shows as %dx%d, not a whole multiple of 640x480' % (name, width, height))
    scale = width // 640
    differ = 0
    first = None
    for y in range(480):
        for x in range(640):
            want = nrows[y][3 * x:3 * x + 3]
            # Every screen pixel of the game pixel's square must show it.
            for dy in range(scale):
                row = rows[y * scale + dy]
                for dx in range(scale):
                    at = 3 * (x * scale + dx)
                    if row[at:at + 3] != want:
                        differ += 1
                        if first is None:
                            first = (x, y, tuple(row[at:at + 3]), tuple(want))
    if differ:
        raise Failure('%s: %d screen pixels differ from the native screenshot; first at (%d, %d): page %s native %s'
                      % ((name, differ) + first))
    return scale


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    native_build, web_build = (os.path.abspath(p) for p in sys.argv[1:3])
    for needed in ('index.html', 'droidmaze.js', 'droidmaze.wasm', 'droidmaze.data'):
        if not os.path.exists(os.path.join(web_build, needed)):
            print('web build incomplete: no %s in %s (bash tools/setup.sh web builds it)' % (needed, web_build))
            return 77
    if CHROMIUM is None:
        print('no chromium to test in (bash tools/setup.sh web installs it)')
        return 77

    work = tempfile.mkdtemp(prefix='droidmaze-web-')
    server = start_server(web_build)
    browser = None
    failures = 0
    try:
        base = 'http://127.0.0.1:%d/' % server.server_address[1]
        # Sound plays from the start, as after a player's first key press.
        browser = Browser(os.path.join(work, 'profile'), ['--autoplay-policy=no-user-gesture-required'])
        browser.open_page()
        browser.call('Page.enable')
        browser.call('Page.addScriptToEvaluateOnNewDocument', {'source': SOUND_TAP})
        user = os.path.join(work, 'user')
        os.makedirs(user)
        grids = {}
        for name, script, query, options, keep in CASES:
            if not keep:
                shutil.rmtree(user)
                os.makedirs(user)
            started = time.time()
            try:
                native_line, native_picture = play_native(native_build, user, script, options, work, name)
                page_line, shown, queued = play_in_browser(browser, '%sindex.html?%s&play=keys/%s'
                                                           % (base, query, script))
                compare_states(name, page_line, native_line)
                scale = compare_pictures(name, shown, native_picture)
                buffers, gaps = check_sound(name, queued)
                grids[name] = json.loads(native_line)['grid']
                print('%-7s identical: state line and screen (canvas at scale %d); sound queued in %d buffers, '
                      '%d gaps; %.1f s' % (name, scale, buffers, gaps, time.time() - started))
            except Failure as failure:
                failures += 1
                print('%-7s FAILED: %s' % (name, failure))
        # The reload walked on the edited level, not the one the data folder has.
        if 'reload' in grids:
            fresh = os.path.join(work, 'fresh')
            os.makedirs(fresh)
            untouched, _ = play_native(native_build, fresh, 'walk.keys', CASES[-1][3], work, 'untouched')
            if json.loads(untouched)['grid'] == grids['reload']:
                failures += 1
                print('reload  FAILED: the reloaded page played the level as shipped, not as the editor saved it')
    finally:
        if browser is not None:
            browser.close()
        server.shutdown()
        server.server_close()
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
