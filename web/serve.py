#!/usr/bin/python3
"""The web build served as a real host would: each file brotli- or gzip-
compressed when the browser accepts it (from the .br and .gz copies that
web/build.sh writes beside it), with the content types a browser wants, an
ETag so that a revalidation costs a few bytes, and no caching of the page and
service worker beyond a revalidation (a new build is seen at once).

Used by `make web-serve` and by the browser test, which can also slow it down
to a phone's line: one shared line of LINE_BITS a second and a wait before
every response, as a cell tower would; and hold a file back until it says.

usage: serve.py FOLDER PORT [BIND]
"""
import hashlib
import http.server
import os
import sys
import threading
import time

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
         ".svg": "image/svg+xml", ".png": "image/png", ".json": "application/json"}
# Best first: what a browser that accepts both gets.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


class Line:
    """One line shared by every response: bytes go out at `bits_per_second`."""

    def __init__(self, bits_per_second, wait_seconds):
        self.bytes_per_second = bits_per_second / 8.0
        self.wait_seconds = wait_seconds
        self.lock = threading.Lock()
        self.free_at = 0.0  # when the line has sent everything handed to it so far

    def send(self, out, data):
        for start in range(0, len(data), 16384):
            chunk = data[start:start + 16384]
            with self.lock:
                now = time.monotonic()
                self.free_at = max(self.free_at, now) + len(chunk) / self.bytes_per_second
                until = self.free_at
            time.sleep(max(0.0, until - time.monotonic()))
            out.write(chunk)


class Handler(http.server.BaseHTTPRequestHandler):
    folder = "."
    line = None        # a Line, or None for full speed
    sent_bytes = 0     # body bytes sent, for the test's count of a visit's download
    sent_lock = threading.Lock()
    compress = True
    holds = {}         # file name: a threading.Event its responses wait for

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.do_GET(body=False)

    def do_GET(self, body=True):
        if self.line:
            time.sleep(self.line.wait_seconds)
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        name = os.path.normpath(path.lstrip("/"))
        full = os.path.join(self.folder, name)
        # Only the site's own files: nothing above the folder, no dot files.
        if name.startswith("..") or os.path.isabs(name) or "/." in "/" + name or not os.path.isfile(full):
            self.send_error(404)
            return
        if name in self.holds:
            self.holds[name].wait(120)
        encoding, served = self.pick_encoding(full)
        with open(served, "rb") as f:
            data = f.read()
        tag = '"' + hashlib.sha1(data).hexdigest()[:16] + (encoding or "") + '"'
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if not body:
            return
        if self.line:
            self.line.send(self.wfile, data)
        else:
            self.wfile.write(data)
        site = type(self)
        with site.sent_lock:
            site.sent_bytes += len(data)

    def pick_encoding(self, full):
        if not self.compress:
            return None, full
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        for encoding, suffix in ENCODINGS:
            if encoding in accepted and os.path.isfile(full + suffix):
                return encoding, full + suffix
        return None, full


def make_server(folder, port=0, bind="127.0.0.1", line=None, compress=True, holds=None):
    handler = type("SiteHandler", (Handler,), {"folder": os.path.abspath(folder), "line": line,
                                               "compress": compress, "sent_bytes": 0,
                                               "sent_lock": threading.Lock(), "holds": holds or {}})
    server = http.server.ThreadingHTTPServer((bind, port), handler)
    server.daemon_threads = True
    server.handler = handler  # its sent_bytes: what the site has sent so far
    return server


def start(folder, port=0, bind="127.0.0.1", line=None, compress=True, holds=None):
    """A server in a thread of its own; returns it (its port: server.server_address[1])."""
    server = make_server(folder, port, bind, line, compress, holds)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    bind = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    server = make_server(folder, port, bind)
    print(f"Crate Stack on http://{'localhost' if bind in ('127.0.0.1', '0.0.0.0') else bind}:{port}/"
          " (brotli or gzip as the browser accepts; Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
