#!/usr/bin/env python3
"""The app against Chromium's app mode on an emulated mobile link (tools/slow-link), on one
news site: a 22 KB start page with 27 KB of CSS, 40 KB of blocking script and a 120 KB
picture, the assets cacheable for an hour. Two columns: warm (each program keeps its data
folders, so the app its kept start page and both their caches, filled by a warm-up
round) and first start (an empty data folder each run). Figures from the launch: the first
text of the page on screen, read from the screen's pixels, and the live page's load event,
which the page tells the server with its own clock. Run inside tools/slow-link, on X:

    slowlink.py BUILD PORT ROUNDS        the benchmark (this process: the client's side)
    slowlink.py serve PORT               the site (started in the server's namespace)
"""
import http.server
import os
import queue
import random
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import zlib

from screen import Screen

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import harness  # noqa: E402

# The page's text has a colour of its own, which nothing else on the screen uses.
TEXT_RGB = (0xb4, 0x10, 0x28)


def filler(words, seed):
    chooser = random.Random(seed)
    vocabulary = "ауа жаңа қала ел бүгін жол мектеп ауыл сайлау бағдарлама жиын".split()
    return " ".join(chooser.choice(vocabulary) for _ in range(words))


def pad(body, size, open_comment, close_comment):
    """Body, with a comment at its end that brings it to size bytes."""
    if len(body) + len(open_comment) + len(close_comment) > size:
        raise ValueError(f"{len(body)} bytes do not fit in {size}")
    return body + open_comment + b" " * (size - len(body) - len(open_comment) - len(close_comment)) + close_comment


def png(width, height, seed):
    """A picture of noise: it does not compress, so its bytes are what crosses the link."""
    chooser = random.Random(seed)
    rows = b"".join(b"\0" + bytes(chooser.getrandbits(8) for _ in range(width * 3)) for _ in range(height))

    def chunk(kind, data):
        return (len(data).to_bytes(4, "big") + kind + data
                + (zlib.crc32(kind + data) & 0xffffffff).to_bytes(4, "big"))
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 0)) + chunk(b"IEND", b"")


def site():
    """Path: (content type, cache control, body)."""
    css = pad("".join(f".story-{n} {{ margin: {n % 7}px 0; padding: {n % 5}px; border-left: {n % 3}px solid #ddd; }}\n"
                      for n in range(360)).encode(), 27 * 1024, b"/*", b"*/\n")
    script = pad(b"var stories = [" + b",".join(b"%d" % n for n in range(6000)) + b"];\n"
                 b"document.documentElement.dataset.stories = stories.length;\n", 40 * 1024, b"/*", b"*/\n")
    stories = "".join(f'<article class="story-{n}"><h2>{filler(5, n)}</h2><p>{filler(24, 1000 + n)}</p></article>\n'
                      for n in range(30))
    colour = "#%02x%02x%02x" % TEXT_RGB
    page = f"""<!doctype html>
<html lang="kk"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>Басты бет</title>
<style>body {{ font: 18px/1.4 sans-serif; margin: 12px; color: {colour}; background: #fff; }}</style>
<link rel="stylesheet" href="/style.css">
<script src="/script.js"></script>
</head><body>
<h1>Жаңалықтар</h1>
<img src="/picture.png" width="396" height="300" alt="">
{stories}
<script>addEventListener('load', () => fetch('/loaded?at=' + Date.now()));</script>
</body></html>
""".encode()
    page = pad(page, 22 * 1024, b"<!--", b"-->\n")
    hour = "max-age=3600"
    return {"/amp": ("text/html; charset=utf-8", "no-store", page),
            "/style.css": ("text/css", hour, css),
            "/script.js": ("text/javascript", hour, script),
            "/picture.png": ("image/png", hour, png(200, 200, 7)),
            "/favicon.ico": ("image/png", hour, png(16, 16, 8))}


def serve(port):
    pages = site()

    class Handler(harness.QuietHandler):
        protocol_version = "HTTP/1.1"

        def do_GET(self):
            path, _, query = self.path.partition("?")
            if path == "/loaded":
                print(f"loaded {query.partition('=')[2]}", flush=True)
            elif path == "/amp":
                print(f"requested {time.time()}", flush=True)
            kind, cache, body = pages.get(path, ("text/plain", "no-store", b""))
            self.answer(body, content_type=kind, cache=cache)

    server = http.server.ThreadingHTTPServer(("0.0.0.0", port), Handler)
    server.daemon_threads = True
    print("serving", flush=True)
    server.serve_forever()


def relay(port, host):
    """Loopback's port, carried over the link to the site: the app takes plain http from a
    loopback address only. The link's round trips stay between this relay and the site."""
    listener = socket.create_server(("127.0.0.1", port))

    def pipe(source, sink):
        try:
            while data := source.recv(65536):
                sink.sendall(data)
            sink.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    # Each connection's handshake over the link in a thread of its own: connections opened
    # together cross the link together, as they would without the relay.
    def carry(client):
        try:
            site = socket.create_connection((host, port))
        except OSError:
            client.close()
            return
        for end in (client, site):
            end.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=pipe, args=(site, client), daemon=True).start()
        pipe(client, site)

    def accept():
        while True:
            client, _ = listener.accept()
            threading.Thread(target=carry, args=(client,), daemon=True).start()
    threading.Thread(target=accept, daemon=True).start()


def run_once(command, home, screen, loads, requests):
    """Seconds from the launch to the first text on screen, to the load event and to the
    page's request at the site."""
    env = dict(os.environ, XDG_DATA_HOME=home, XDG_CACHE_HOME=home, XDG_CONFIG_HOME=home)
    for waiting in (loads, requests):
        while not waiting.empty():
            waiting.get()
    if screen.shows_pair(TEXT_RGB):
        raise RuntimeError("text on the screen before the launch")
    launched = time.time()
    process = subprocess.Popen([part.format(home=home) for part in command], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        text = None
        while text is None:
            if screen.shows_pair(TEXT_RGB):
                text = time.time() - launched
            elif time.time() - launched > 60:
                raise RuntimeError(f"{command[0]} never showed the page's text")
            else:
                time.sleep(0.005)
        load = loads.get(timeout=60) / 1000 - launched
        requested = requests.get(timeout=60) - launched
        # Its kept copy written, its cache flushed, as a reader's run goes on.
        time.sleep(1.5)
    finally:
        harness.end(process)
    # The window gone from the screen before the next launch.
    deadline = time.time() + 10
    while screen.shows_pair(TEXT_RGB) and time.time() < deadline:
        time.sleep(0.05)
    return text, load, requested


def programs(build, address):
    found = {"app": [os.path.join(build, "bench/quorvel_bench")]}
    chromium = shutil.which("chromium")
    if not chromium:
        sys.exit("chromium is not installed (tools/benchmark installs it with SLOW_LINK set)")
    # App mode on the display, not headless: the pixels are read. The machine's network is
    # closed: Chromium's own background traffic stays off.
    found["Chromium"] = [chromium, f"--app={address}", "--window-size=420,860", "--window-position=0,0",
                         "--no-first-run", "--no-default-browser-check", "--password-store=basic",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         "--disable-quic", "--user-data-dir={home}/chromium"] + (["--no-sandbox"] if os.getuid() == 0 else [])
    return found


def main():
    if sys.argv[1] == "serve":
        serve(int(sys.argv[2]))
        return
    build, port, rounds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    namespace, host = os.environ["QUORVEL_LINK_SERVER_NETNS"], os.environ["QUORVEL_LINK_SERVER_ADDRESS"]
    address = f"http://127.0.0.1:{port}/amp"
    server = subprocess.Popen(["ip", "netns", "exec", namespace, sys.executable, __file__, "serve", str(port)],
                              stdout=subprocess.PIPE, text=True)
    if server.stdout.readline().strip() != "serving":
        sys.exit("the site did not start")
    loads, requests = queue.Queue(), queue.Queue()

    def read_site():
        for line in server.stdout:
            kind, _, at = line.partition(" ")
            {"loaded": loads, "requested": requests}.get(kind, queue.Queue()).put(float(at))
    threading.Thread(target=read_site, daemon=True).start()
    relay(port, host)
    screen = Screen()
    commands = programs(build, address)
    columns = {}
    try:
        for column, kept in (("warm", True), ("first start", False)):
            homes = {name: tempfile.TemporaryDirectory() for name in commands}
            for name, command in commands.items():
                run_once(command, homes[name].name, screen, loads, requests)  # the warm-up round
            figures = []
            for number in range(rounds):
                result = {}
                for name, command in commands.items():
                    home = homes[name] if kept else tempfile.TemporaryDirectory()
                    result[name] = run_once(command, home.name, screen, loads, requests)
                figures.append(result)
                print(f"slow link, {column}: round {number + 1}/{rounds} done", file=sys.stderr)
            columns[column] = figures
    finally:
        server.terminate()
        server.wait()
    profile = os.environ.get("QUORVEL_LINK_PROFILE", "?")
    print(f"\n### Slow link ({profile}), the app against Chromium\n")
    print(f"{rounds} rounds per column (after a warm-up round), in turn, site on {host}:{port} through a relay on {address}. Medians in seconds "
          "from the launch (lowest–highest); app/Chromium: the median of the per-round ratios (lowest–highest).\n")
    print("| figure | column | app | Chromium | app/Chromium |")
    print("|---|---|---|---|---|")
    for column, figures in columns.items():
        for index, figure in enumerate(("first text on screen", "load event", "page requested at the site")):
            cells = []
            for name in commands:
                values = [r[name][index] for r in figures]
                cells.append(f"{statistics.median(values):.2f} ({min(values):.2f}–{max(values):.2f})")
            ratios = [r["app"][index] / r["Chromium"][index] for r in figures]
            cells.append(f"{statistics.median(ratios):.2f} ({min(ratios):.2f}–{max(ratios):.2f})")
            print(f"| {figure} | {column} | " + " | ".join(cells) + " |")


main()
