#!/usr/bin/env python3
"""Makes the browser build's served files; the build runs it, nothing is fetched.

    page-files.py fonts --out DIR --texts FOLDER... --fonts FONT...
        Copies each font into DIR keeping only the glyphs the game can draw: every character of
        the texts under the folders (sources and levels) and printable ASCII.
    page-files.py pack --linked DIR --out DIR --worker service-worker.js
        Fills the served folder with the linked page (ledgeline.html, .js, .wasm, .data), the web
        app's manifest and icons, and its service worker, whose cache is named by a hash of all of
        them; every file gets a .gz twin, and a .br one when the brotli command is at hand. Nothing
        else stays in the folder.
"""
import argparse
import gzip
import hashlib
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import zlib

PAGE = "ledgeline"
NAME = "Ledgeline"
BACKGROUND = (0x10, 0x14, 0x1C)  # the page's and the menu's dark blue
GREEN = (0x3F, 0xCC, 0x5A)  # the game's buttons
THEME = "#10141c"
TEXT_SUFFIXES = (".cpp", ".h", ".json", ".txt")
ICON_SIZES = (192, 512)


# --- fonts ---------------------------------------------------------------------------------------

def game_characters(folders):
    characters = {chr(code) for code in range(0x20, 0x7F)}
    for folder in folders:
        for root, _, names in os.walk(folder):
            for name in names:
                if name.endswith(TEXT_SUFFIXES):
                    with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as text:
                        characters.update(c for c in text.read() if ord(c) >= 0xA0)
    return "".join(sorted(characters))


def make_fonts(arguments):
    os.makedirs(arguments.out, exist_ok=True)
    glyphs = os.path.join(arguments.out, "glyphs.txt")
    with open(glyphs, "w", encoding="utf-8") as out:
        out.write(game_characters(arguments.texts))
    try:
        from fontTools import subset  # python3-fonttools
    except ImportError:
        subset = None
    for font in arguments.fonts:
        target = os.path.join(arguments.out, os.path.basename(font))
        if not subset:
            print(f"fontTools (python3-fonttools) is missing: {os.path.basename(font)} goes whole into the page")
            shutil.copyfile(font, target)
            continue
        # stb_truetype reads only outlines, metrics and kerning: the hinting programs can go.
        subset.main([font, f"--text-file={glyphs}", f"--output-file={target}", "--no-hinting",
                     "--layout-features=kern", "--name-IDs=1,2", "--drop-tables+=FFTM"])


# --- icons ---------------------------------------------------------------------------------------

def png(size, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * size * 3:(y + 1) * size * 3]) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def icon_colour(x, y):
    """The icon at (x, y) in 0..1 from the top-left: three ledges rising to the right, the runner
    leaping off the middle one with a trail behind. The whole square is painted (a maskable icon
    keeps its picture inside the middle 80%)."""
    ledges = [(0.14, 0.40, 0.70), (0.40, 0.64, 0.56), (0.66, 0.88, 0.40)]  # left, right, top edge
    for left, right, top in ledges:
        if left <= x <= right and top <= y <= top + 0.06:
            return (0x8C, 0xF0, 0x9E) if y < top + 0.018 else GREEN
        if left + 0.02 <= x <= right - 0.02 and top + 0.06 < y <= 0.86:
            return (0x1D, 0x5E, 0x2E)  # the ledge's shaded face
    runner = (0.56, 0.40)
    if math.hypot(x - runner[0], y - runner[1]) < 0.065:
        return (0xFF, 0xB3, 0x2E)
    # The trail: a fading band from the middle ledge's edge up to the runner.
    t = (x - 0.30) / (runner[0] - 0.30)
    if 0.0 <= t <= 1.0:
        line_y = 0.56 - 0.16 * math.sin(t * math.pi * 0.5)
        if abs(y - line_y) < 0.02 + 0.02 * t:
            fade = 0.25 + 0.55 * t
            return tuple(int(b + (o - b) * fade) for b, o in zip(BACKGROUND, (0xFF, 0xB3, 0x2E)))
    return BACKGROUND


def make_icon(size):
    samples = 2  # per side, for smooth edges
    pixels = bytearray(size * size * 3)
    for py in range(size):
        for px in range(size):
            total = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    colour = icon_colour((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    total[0] += colour[0]
                    total[1] += colour[1]
                    total[2] += colour[2]
            at = (py * size + px) * 3
            pixels[at:at + 3] = bytes(c // (samples * samples) for c in total)
    return png(size, pixels)


# --- the served folder ---------------------------------------------------------------------------

def manifest():
    return json.dumps({
        "name": NAME,
        "short_name": NAME,
        "description": "A parkour race: steer your runner over the ledges and beat the field to the flag.",
        "start_url": f"{PAGE}.html",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": THEME,
        "icons": [{"src": f"icon-{size}.png", "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any maskable"}
                  for size in ICON_SIZES],
    }, indent=2) + "\n"


def compress(path):
    with open(path, "rb") as source:
        data = source.read()
    with open(path + ".gz", "wb") as out:
        out.write(gzip.compress(data, compresslevel=9, mtime=0))
    brotli = shutil.which("brotli")
    if brotli:
        subprocess.run([brotli, "--best", "--force", "--output=" + path + ".br", path], check=True)


def pack(arguments):
    linked, out = arguments.linked, arguments.out
    os.makedirs(out, exist_ok=True)
    files = {}
    for suffix in (".js", ".wasm", ".data"):
        with open(os.path.join(linked, PAGE + suffix), "rb") as source:
            files[PAGE + suffix] = source.read()
    files["manifest.webmanifest"] = manifest().encode()
    for size in ICON_SIZES:
        files[f"icon-{size}.png"] = make_icon(size)
    with open(os.path.join(linked, PAGE + ".html"), encoding="utf-8") as source:
        html = source.read()
    with open(arguments.worker, encoding="utf-8") as source:
        worker = source.read()

    build = hashlib.sha256()
    for name in sorted(files):
        build.update(name.encode() + b"\0" + files[name])
    build.update(html.encode() + worker.encode())
    version = build.hexdigest()[:16]

    # The page asks for its script with the build's version, so a page of one build never runs
    # another build's script from a cache; it also knows how much there is to load.
    html = html.replace(f'src="{PAGE}.js"', f'src="{PAGE}.js?v={version}"')
    html = html.replace("@LEDGELINE_BUILD@", version)
    html = html.replace("@LEDGELINE_WASM_BYTES@", str(len(files[PAGE + ".wasm"])))
    html = html.replace("@LEDGELINE_DATA_BYTES@", str(len(files[PAGE + ".data"])))
    files[PAGE + ".html"] = html.encode()
    served = sorted(files) + ["service-worker.js"]
    worker = worker.replace("@LEDGELINE_BUILD@", version).replace("@LEDGELINE_FILES@", json.dumps(sorted(files)))
    files["service-worker.js"] = worker.encode()

    keep = set(served) | {name + ".gz" for name in served} | {name + ".br" for name in served}
    # Whatever else is in the served folder goes (an earlier build's leftovers, an old build tree),
    # but never a source tree that the folder was set to by mistake.
    if any(os.path.exists(os.path.join(out, marker)) for marker in (".git", "CMakeLists.txt", "CMakePresets.json")):
        sys.exit(f"{out} looks like a source tree, not a folder of served files: nothing is packed there")
    for name in os.listdir(out):
        if name not in keep:
            path = os.path.join(out, name)
            shutil.rmtree(path) if os.path.isdir(path) and not os.path.islink(path) else os.remove(path)
    for name in served:
        path = os.path.join(out, name)
        with open(path, "wb") as target:
            target.write(files[name])
        compress(path)
    if not shutil.which("brotli"):
        print("brotli is missing: the page is served gzipped only")
    print(f"Page {version} packed into {out}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    fonts = commands.add_parser("fonts")
    fonts.add_argument("--out", required=True)
    fonts.add_argument("--texts", nargs="+", required=True)
    fonts.add_argument("--fonts", nargs="+", required=True)
    packing = commands.add_parser("pack")
    packing.add_argument("--linked", required=True)
    packing.add_argument("--out", required=True)
    packing.add_argument("--worker", required=True)
    arguments = parser.parse_args()
    make_fonts(arguments) if arguments.command == "fonts" else pack(arguments)


if __name__ == "__main__":
    sys.exit(main())
