#!/usr/bin/env python3
"""Start-up, memory and idle CPU of the app against a bare browser window showing the
same page with the same engine, run in turn (A B A B ...), plus the app's tab switching.
Prints medians and the median of the pairwise ratios app/baseline."""
import http.server
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from proctree import cpu_ticks, memory_kib, tree

BUILD = sys.argv[1]
PORT = int(sys.argv[2])
PAIRS = int(sys.argv[3]) if len(sys.argv) > 3 else 10
PAGE = open(os.path.join(os.path.dirname(__file__), "page.html"), "rb").read()
ADDRESS = f"http://127.0.0.1:{PORT}/amp"
FRAME = re.compile(r"^\s*([\d.]+) .*frame rendered in \d+ms, sync=\d+, render=(\d+), swap=(\d+)")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    loaded = threading.Event()
    requests = []


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.server.requests.append(self.path)
        if self.path == "/loaded":
            self.server.loaded.set()
        body = PAGE if self.path == "/amp" else b""
        self.send_response(200 if body else 204)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Cache-Control", "no-store")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def measure(command, home, server):
    server.loaded.clear()
    env = dict(os.environ, XDG_DATA_HOME=home, XDG_CACHE_HOME=home, XDG_CONFIG_HOME=home,
               QT_LOGGING_RULES="qt.scenegraph.time.renderloop.debug=true",
               QT_MESSAGE_PATTERN="%{time process} %{message}")
    lines = []
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, errors="replace")
    reader = threading.Thread(target=lambda: lines.extend(process.stderr), daemon=True)
    reader.start()
    try:
        if not server.loaded.wait(60):
            raise RuntimeError(f"{command[0]} never reported its load event")
        load = time.monotonic() - start
        time.sleep(1)
        pids = tree(process.pid)
        rss, pss = memory_kib(pids)
        before = cpu_ticks(pids)
        time.sleep(5)
        after = cpu_ticks(pids)
        idle = sum(after[pid] - before[pid] for pid in after if pid in before) / os.sysconf("SC_CLK_TCK")
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    reader.join(5)
    frames = [float(m.group(1)) for m in map(FRAME.match, lines) if m and int(m.group(2)) + int(m.group(3)) > 0]
    return {"first frame (s)": frames[0] if frames else float("nan"), "load event (s)": load,
            "RSS (MiB)": rss / 1024, "PSS (MiB)": pss / 1024, "idle CPU (s per 5 s)": idle}


def main():
    server = Server(("127.0.0.1", PORT), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    app = [os.path.join(BUILD, "bench/quorvel_bench")]
    baseline = [os.path.join(BUILD, "bench/quorvel_baseline"), ADDRESS]
    # Each program keeps its own data and cache folders across its runs, as on a
    # reader's phone; the warm-up run fills them (shader cache, browser profile).
    app_home, baseline_home = tempfile.TemporaryDirectory(), tempfile.TemporaryDirectory()
    measure(app, app_home.name, server), measure(baseline, baseline_home.name, server)
    runs = []
    for pair in range(PAIRS):
        runs.append((measure(app, app_home.name, server), measure(baseline, baseline_home.name, server)))
        print(f"pair {pair + 1}/{PAIRS} done", file=sys.stderr)

    print(f"\n{PAIRS} pairs, app then baseline, same page on {ADDRESS}\n")
    print(f"| figure | app/baseline (median of ratios) | app (median) | baseline (median) |")
    print(f"|---|---|---|---|")
    for figure in runs[0][0]:
        apps = [a[figure] for a, _ in runs]
        bases = [b[figure] for _, b in runs]
        ratios = [a / b for a, b in zip(apps, bases) if b > 0]
        ratio = f"{statistics.median(ratios):.2f}" if ratios else "n/a"
        print(f"| {figure} | {ratio} | {statistics.median(apps):.3f} | {statistics.median(bases):.3f} |")
    server.shutdown()
    server.server_close()  # the probe serves on the same port

    switches = subprocess.run([os.path.join(BUILD, "bench/quorvel_tabswitch")], capture_output=True, text=True)
    times = [float(t) for t in re.findall(r"^switch ([\d.]+) ms", switches.stdout, re.M)]
    requests = re.search(r"^requests (\d+)", switches.stdout, re.M)
    if not times or not requests:
        sys.exit("the tab-switch probe failed:\n" + switches.stderr[-2000:])
    print(f"\nApp alone, {len(times)} tab switches: tap to next frame median {statistics.median(times):.1f} ms, "
          f"slowest {max(times):.1f} ms; requests reaching the server: {requests.group(1)}")


main()
