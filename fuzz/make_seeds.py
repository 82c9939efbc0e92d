#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz corpora: small valid files of every
kind the game reads and the rows of the readers' malformed-input tables.

    python3 fuzz/make_seeds.py OUT DATA

OUT gets one folder per target; DATA is a generated data folder (build/data),
whose smallest pictures, both fonts and a few levels are taken as they are.
The committed corpora are these seeds merged with what the long runs found
(libFuzzer's -merge=1 keeps only inputs that add coverage)."""
import os
import struct
import sys


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- pictures
def pcx(width, height, line, packed, marker=0x0C, manufacturer=0x0A, version=5, encoding=1, bits=8, planes=1,
        xmin=0, ymin=0, palette=True):
    head = bytearray(128)
    head[0:4] = bytes([manufacturer, version, encoding, bits])
    struct.pack_into("<HHHH", head, 4, xmin, ymin, xmin + width - 1, ymin + height - 1)
    head[65] = planes
    struct.pack_into("<HH", head, 66, line, 1)
    tail = b""
    if palette:
        tail = bytes([marker]) + bytes((i * 3 + c) & 0xFF for i in range(256) for c in range(3))
    return bytes(head) + bytes(packed) + tail


def copy_from(data, folder, names, out):
    for name in names:
        path = os.path.join(data, folder, name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                write(out, name.rsplit(".", 1)[0], f.read())


def pictures(out, data):
    d = os.path.join(out, "pcx")
    copy_from(data, "gfx", ["white.pcx", "wl4.pcx", "gblp.pcx"], d)
    write(d, "runs-and-escape", pcx(4, 2, 4, [0xC3, 7, 1, 0xC2, 9, 0xC1, 0xC8, 9]))
    write(d, "run-across-lines", pcx(3, 2, 3, [0xC4, 5, 6, 6]))
    write(d, "odd-width-padding", pcx(3, 2, 4, [1, 2, 3, 0xC1, 0xEE, 4, 5, 6, 0xC1, 0xEE]))
    write(d, "run-through-padding", pcx(3, 2, 4, [0xC5, 2, 7, 8, 9]))
    write(d, "run-past-the-end", pcx(2, 1, 2, [0xC9, 3]))
    write(d, "window-off-origin", pcx(2, 1, 2, [4, 0xC1, 0], xmin=10, ymin=5))
    write(d, "zero-run", pcx(2, 1, 2, [0xC0, 1, 1, 2]))
    write(d, "one-pixel", pcx(1, 1, 1, [5]))
    write(d, "truncated-data", pcx(4, 2, 4, [0xC3, 7, 1]))
    write(d, "run-without-value", pcx(4, 1, 4, [1, 2, 3, 0xC1]))
    write(d, "wrong-marker", pcx(2, 1, 2, [1, 2], marker=0x0B))
    write(d, "no-palette", pcx(2, 1, 2, [1, 2], palette=False))
    write(d, "not-zsoft", pcx(2, 1, 2, [1, 2], manufacturer=0x0B))
    write(d, "version-3", pcx(2, 1, 2, [1, 2], version=3))
    write(d, "not-rle", pcx(2, 1, 2, [1, 2], encoding=0))
    write(d, "4-bits", pcx(2, 1, 2, [1, 2], bits=4))
    write(d, "three-planes", pcx(2, 1, 2, [1, 2], planes=3))
    write(d, "huge-width", pcx(10000, 1, 10000, [1, 2]))
    write(d, "huge-height", pcx(2, 5001, 2, [1, 2]))
    write(d, "side-4097", pcx(4097, 1, 4097, [0xFF, 1] * 70))
    write(d, "side-4096", pcx(4096, 1, 4096, [0xFF, 1] * 65 + [0xC1, 1]))
    write(d, "window-backwards", pcx(1, 1, 1, [1], xmin=5)[:8] + struct.pack("<H", 4) + pcx(1, 1, 1, [1], xmin=5)[10:])
    write(d, "short-lines", pcx(2, 1, 1, [1, 2]))
    write(d, "largest-window-no-data", pcx(4096, 4096, 4096, [1, 2]))
    good = pcx(2, 1, 2, [1, 2])
    write(d, "header-short", good[:100])
    write(d, "header-only", good[:128])
    write(d, "empty", b"")


# ---------------------------------------------------------------- sounds
def chunk(cid, body, pad=True):
    data = cid + struct.pack("<I", len(body)) + body
    if pad and len(body) & 1:
        data += b"\0"
    return data


def fmt(channels=1, rate=8000, bits=16, tag=1, extra=b""):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra


def riff(*chunks, size=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if size is None else size) + body


def sounds(out, data):
    d = os.path.join(out, "wav")
    copy_from(data, "sounds", ["new_shoe2.wav"], d)
    pcm16 = struct.pack("<4h", 0, 1000, -1000, 32767)
    write(d, "mono16", riff(chunk(b"fmt ", fmt()), chunk(b"data", pcm16)))
    write(d, "stereo16", riff(chunk(b"fmt ", fmt(2)), chunk(b"data", pcm16)))
    write(d, "mono8", riff(chunk(b"fmt ", fmt(bits=8)), chunk(b"data", bytes([0, 128, 255]))))
    write(d, "stereo8", riff(chunk(b"fmt ", fmt(2, bits=8)), chunk(b"data", bytes([0, 128, 255, 1]))))
    write(d, "rate-1000", riff(chunk(b"fmt ", fmt(rate=1000, bits=8)), chunk(b"data", bytes([0, 255]))))
    write(d, "rate-192000", riff(chunk(b"fmt ", fmt(rate=192000)), chunk(b"data", pcm16)))
    write(d, "rate-44100", riff(chunk(b"fmt ", fmt(rate=44100)), chunk(b"data", pcm16)))
    guid = struct.pack("<HHI", 22, 16, 4) + struct.pack("<H", 1) + bytes(
        [0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])
    write(d, "extensible", riff(chunk(b"fmt ", fmt(tag=0xFFFE, extra=guid)), chunk(b"data", pcm16)))
    write(d, "extensible-not-pcm", riff(chunk(b"fmt ", fmt(tag=0xFFFE, extra=guid[:8] + b"\3\0" + guid[10:])),
                                        chunk(b"data", pcm16)))
    write(d, "list-before-data", riff(chunk(b"fmt ", fmt()), chunk(b"LIST", b"INFOINAM\3\0\0\0ab\0\0"),
                                      chunk(b"data", pcm16)))
    write(d, "odd-chunk-padded", riff(chunk(b"fmt ", fmt(bits=8)), chunk(b"junk", b"abc"),
                                      chunk(b"data", bytes([1, 2, 3]))))
    write(d, "odd-last-chunk-unpadded", riff(chunk(b"fmt ", fmt(bits=8)), chunk(b"data", bytes([1, 2, 3]), pad=False)))
    write(d, "data-before-fmt", riff(chunk(b"data", pcm16), chunk(b"fmt ", fmt())))
    write(d, "two-fmt", riff(chunk(b"fmt ", fmt()), chunk(b"fmt ", fmt(2)), chunk(b"data", pcm16)))
    write(d, "fact-cue-smpl", riff(chunk(b"fmt ", fmt()), chunk(b"fact", b"\4\0\0\0"), chunk(b"cue ", b"\0" * 4),
                                   chunk(b"smpl", b"\0" * 36), chunk(b"data", pcm16)))
    write(d, "riff-size-wrong", riff(chunk(b"fmt ", fmt()), chunk(b"data", pcm16), size=0xFFFFFFFF))
    write(d, "data-short", riff(chunk(b"fmt ", fmt()), chunk(b"data", pcm16))[:-3])
    write(d, "data-size-huge", riff(chunk(b"fmt ", fmt()), b"data\xff\xff\xff\xff" + pcm16))
    write(d, "chunk-past-end", riff(chunk(b"fmt ", fmt()), b"LIST\x00\x00\x01\x00", chunk(b"data", pcm16)))
    write(d, "fmt-short", riff(chunk(b"fmt ", fmt()[:14]), chunk(b"data", pcm16)))
    write(d, "not-pcm", riff(chunk(b"fmt ", fmt(tag=3, bits=32)), chunk(b"data", pcm16)))
    write(d, "three-channels", riff(chunk(b"fmt ", fmt(3)), chunk(b"data", pcm16)))
    write(d, "24-bit", riff(chunk(b"fmt ", fmt(bits=24)), chunk(b"data", pcm16[:6])))
    write(d, "rate-999", riff(chunk(b"fmt ", fmt(rate=999)), chunk(b"data", pcm16)))
    write(d, "no-data", riff(chunk(b"fmt ", fmt())))
    write(d, "no-fmt", riff(chunk(b"data", pcm16)))
    write(d, "empty-data", riff(chunk(b"fmt ", fmt()), chunk(b"data", b"")))
    write(d, "half-frame", riff(chunk(b"fmt ", fmt(2)), chunk(b"data", b"\1\2")))
    write(d, "not-riff", b"RIFX" + riff(chunk(b"fmt ", fmt()), chunk(b"data", pcm16))[4:])
    write(d, "header-only", b"RIFF\4\0\0\0WAVE")
    write(d, "empty", b"")


# ---------------------------------------------------------------- fonts
def font(glyphs, fallback, table=17):
    """glyphs: {code: (width, height, rows)}; every other code gets fallback."""
    out = bytearray(table + 256)
    struct.pack_into("<h", out, 15, table)
    for code in range(128):
        w, h, rows = glyphs.get(code, fallback)
        at = len(out)
        struct.pack_into("<h", out, table + 2 * code, at)
        out += struct.pack("<hh", w, h) + bytes(rows)
    return bytes(out)


def fonts(out, data):
    d = os.path.join(out, "font")
    dot = (1, 1, [0x80])
    write(d, "one-dot", font({}, dot))
    write(d, "empty-glyphs", font({}, (0, 0, [])))
    write(d, "wide-glyph", font({65: (64, 2, [0xAA] * 16)}, dot))
    write(d, "two-byte-rows", font({65: (9, 3, [0xFF, 0x80] * 3)}, dot))
    write(d, "tall-glyph", font({66: (3, 40, [0xA0] * 40)}, dot))
    write(d, "width-65", font({65: (65, 1, [0xFF] * 9)}, dot))
    write(d, "negative-width", font({65: (-1, 1, [0xFF])}, dot))
    write(d, "negative-height", font({65: (1, -1, [0xFF])}, dot))
    rows_past = bytearray(font({}, dot))
    struct.pack_into("<hh", rows_past, len(rows_past) - 5, 8, 200)
    write(d, "rows-past-end", bytes(rows_past))
    record_past = bytearray(font({}, dot))
    struct.pack_into("<h", record_past, 17 + 2 * 127, 0x7FF0)
    write(d, "record-past-end", bytes(record_past))
    negative_record = bytearray(font({}, dot))
    struct.pack_into("<h", negative_record, 17 + 2 * 3, -4)
    write(d, "negative-record", bytes(negative_record))
    table_past = bytearray(font({}, dot))
    struct.pack_into("<h", table_past, 15, 0x7F00)
    write(d, "table-past-end", bytes(table_past))
    table_negative = bytearray(font({}, dot))
    struct.pack_into("<h", table_negative, 15, -2)
    write(d, "table-negative", bytes(table_negative))
    write(d, "table-at-end", font({}, dot)[:17 + 255])
    write(d, "shared-record", bytes(font({}, dot)[:17 + 256]) + struct.pack("<hh", 2, 1) + b"\xc0")
    write(d, "trailing-bytes", font({}, dot) + b"\xff" * 7)
    write(d, "table-after-glyphs", font({}, dot, table=40))
    write(d, "short-header", b"\0" * 16)
    write(d, "empty", b"")
    for name in ("little.wfn", "medium.wfn"):
        path = os.path.join(data, "gfx", name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                write(d, name.replace(".wfn", ""), f.read())


# ---------------------------------------------------------------- levels
def levels(out, data):
    d = os.path.join(out, "level")
    floor = ["0" * 64] * 40
    def level(rows, end="\r\n"):
        return "".join(r + end for r in rows).encode()
    rows = list(floor)
    rows[1] = "0a" + "0" * 60 + "!0"
    write(d, "smallest-playable", level(rows))
    write(d, "smallest-playable-lf", level(rows, "\n"))
    rows2 = list(rows)
    rows2[2] = "0123456789!" + "0" * 53
    rows2[3] = "0" + "b" * 30 + "z" * 33
    write(d, "every-character", level(rows2))
    write(d, "first-row-only", level(rows[:2]))
    write(d, "no-line-ends", "".join(rows).encode())
    write(d, "cr-only", level(rows, "\r"))
    write(d, "cr-cr-lf", level(rows, "\r\r\n"))
    write(d, "long-lines", level([r + "55" for r in rows]))
    write(d, "short-lines", level([r[:60] for r in rows]))
    write(d, "letters-all-over", level(["abcdefghijklmnopqrstuvwxyz0123456789!ABCDEFGHIJKLMNOPQRSTUVWXYZ#"] * 40))
    write(d, "nul-bytes", b"\0" * 2640)
    write(d, "high-bytes", bytes(range(128, 256)) * 10)
    write(d, "cut-mid-row", level(rows2)[:200])
    write(d, "trailing-text", level(rows) + b"more text after the rows\r\n" * 4)
    write(d, "empty", b"")
    write(d, "one-byte", b"a")
    write(d, "cr-at-end", b"0a!\r")
    for n in ("00", "01", "10", "20", "42", "99"):
        path = os.path.join(data, "level", "earth%s.dat" % n)
        if os.path.exists(path):
            with open(path, "rb") as f:
                write(d, "earth" + n, f.read())


# ---------------------------------------------------------------- key scripts
def scripts(out):
    d = os.path.join(out, "keyscript")
    texts = {
        "example": "# droidmaze keys v1\n1 Right\n5 Right+Space\n14 Right\n3 -\n",
        "every-key": "1 Esc+P+Return+LCtrl+Space+Up+Down+Left+Right\n",
        "every-key-alone": "".join("%d %s\n" % (i + 1, k) for i, k in enumerate(
            ["Esc", "P", "Return", "LCtrl", "Space", "Up", "Down", "Left", "Right", "-"])),
        "crlf": "# crlf\r\n2 Up\r\n\r\n3 Down\r\n",
        "no-final-newline": "2 Up\n3 Down",
        "largest-count": "1000000 -\n",
        "count-too-big": "1000001 Up\n",
        "count-far-too-big": "99999999999 Up\n",
        "count-zero": "0 Up\n",
        "recording-comments": "#@ level 3\n#@ seed 17\n12 Up\n#\n7 -\n",
        "blank-lines-tabs": "\n\t\n2\tUp\t\n",
        "nul-byte": "2 Up\n1 Do\0wn\n",
        "unknown-key": "1 Enter\n",
        "lower-case": "1 up\n",
        "dangling-plus": "1 Up+\n",
        "leading-plus": "1 +Up\n",
        "double-plus": "1 Up++Down\n",
        "spaced-plus": "1 Up + Down\n",
        "dash-joined": "1 -+Up\n",
        "double-dash": "1 --\n",
        "leading-space": " 1 Up\n",
        "comment-after": "1 Up # note\n",
        "control-byte": "1 Up\x01\n",
        "not-ascii": "1 \xc3\x9cp\n",
        "fraction": "1.5 Up\n",
        "no-keys": "1\n",
        "no-blank": "1Up\n",
        "signed": "-1 Up\n+1 Up\n",
        "bare-cr": "1 Up\r2 Down\n",
        "empty": "",
    }
    for name, text in texts.items():
        write(d, name, text.encode("latin-1"))


def main():
    out, data = sys.argv[1], sys.argv[2]
    pictures(out, data)
    sounds(out, data)
    fonts(out, data)
    levels(out, data)
    scripts(out)


if __name__ == "__main__":
    main()
