#!/usr/bin/env python3
"""Serves build/web on 127.0.0.1 for a phone or the browser tests.

    python3 tools/serve_web.py [--port 8080] [--root build/web]

Each file goes out with its proper type (application/wasm for the module, so browsers compile it
while it downloads) and gzip-compressed when the browser accepts it (compressed once per file
version and kept in memory). Only files under the root are served; nothing is listed.
"""
import argparse
import gzip
import http.server
import os
import socketserver
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".css": "text/css; charset=utf-8",
}
COMPRESS = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".svg", ".css"}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    cache = {}
    lock = threading.Lock()

    def log_message(self, fmt, *args):  # quiet unless something goes wrong
        pass

    def resolve(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if not full.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(full):
            return None
        return full

    def body(self, full, gz):
        stat = os.stat(full)
        key = (full, stat.st_mtime_ns, stat.st_size, gz)
        with self.lock:
            data = self.cache.get(key)
        if data is None:
            with open(full, "rb") as f:
                data = f.read()
            if gz:
                data = gzip.compress(data, compresslevel=9, mtime=0)
            with self.lock:
                self.cache[key] = data
        return data

    def send(self, head_only):
        full = self.resolve()
        if full is None:
            self.send_error(404)
            return
        ext = os.path.splitext(full)[1]
        gz = ext in COMPRESS and "gzip" in self.headers.get("Accept-Encoding", "")
        data = self.body(full, gz)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if gz:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        # The service worker keeps the files for offline play; the network copy is always checked.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if not head_only:
            self.wfile.write(data)

    def do_GET(self):
        self.send(False)

    def do_HEAD(self):
        self.send(True)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "web"))
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        raise SystemExit(f"serve-web: no game in {args.root}; run tools/build-web.sh first")
    Handler.root = args.root
    with Server((args.host, args.port), Handler) as server:
        print(f"serving {os.path.realpath(args.root)} at http://{args.host}:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
