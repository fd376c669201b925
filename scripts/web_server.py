#!/usr/bin/env python3
"""Serves the browser build's folder the way a phone should get it: each file precompressed
(.br, else .gz, as the browser accepts) with its own Content-Type, and always revalidated, so a new
build is seen at once (the service worker keeps the files for offline play).

    scripts/web_server.py FOLDER [PORT]     (127.0.0.1; port 8080 by default)
"""
import functools
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class PageHandler(http.server.SimpleHTTPRequestHandler):
    quiet = False

    def accepted(self):
        header = self.headers.get("Accept-Encoding", "")
        return {part.split(";")[0].strip() for part in header.split(",") if "q=0" not in part.replace(" ", "")}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            self.send_response(302)  # the folder is the game
            self.send_header("Location", "ledgeline.html")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        name = os.path.basename(path)
        suffix = os.path.splitext(name)[1]
        if suffix not in TYPES or not os.path.isfile(path):
            self.send_error(404, "Not a file of the game")
            return None
        served, encoding = path, None
        for coding, ending in ENCODINGS:
            if coding in self.accepted() and os.path.isfile(path + ending):
                served, encoding = path + ending, coding
                break
        source = open(served, "rb")
        size = os.fstat(source.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", TYPES[suffix])
        self.send_header("Content-Length", str(size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        return source

    def log_message(self, *arguments):
        if not self.quiet:
            super().log_message(*arguments)


class QuietPageHandler(PageHandler):
    quiet = True


def serve(folder, port=0, quiet=True):
    """A server of `folder` on 127.0.0.1 in a thread of its own; port 0 picks a free one."""
    handler = functools.partial(QuietPageHandler if quiet else PageHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    handler = functools.partial(PageHandler, directory=sys.argv[1])
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
