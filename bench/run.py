#!/usr/bin/env python3
"""Start-up, memory and idle CPU of the app against a bare browser window showing the
same page with the same engine (and against Chromium's app mode, when it is installed),
run in turn (A B C A B C ...), plus the app's tab switching. Two columns: each program
keeps its data folders across its runs, or every run starts from an empty one (the
first start). Prints medians and the medians of the pairwise ratios."""
import http.server
import math
import os
import re
import shutil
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
FIGURES = ["first frame (s)", "load event (s)", "RSS (MiB)", "PSS (MiB)", "idle CPU (s per 5 s)"]


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    loaded = threading.Event()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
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
               # Boot time, the clock of time.monotonic(): Qt's process time starts at the
               # first message, which differs between the programs.
               QT_MESSAGE_PATTERN="%{time boot} %{message}")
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
    frames = [float(m.group(1)) - start for m in map(FRAME.match, lines) if m and int(m.group(2)) + int(m.group(3)) > 0]
    return dict(zip(FIGURES, [frames[0] if frames else float("nan"), load, rss / 1024, pss / 1024, idle]))


def programs():
    found = {"app": [os.path.join(BUILD, "bench/quorvel_bench")],
             "bare": [os.path.join(BUILD, "bench/quorvel_baseline"), ADDRESS]}
    chromium = shutil.which("chromium")
    if chromium:
        # The home is the data folder; the same window size as the app's.
        found["Chromium"] = [chromium, f"--app={ADDRESS}", "--window-size=420,860", "--no-first-run",
                             "--no-default-browser-check", "--password-store=basic",
                             "--user-data-dir={home}/chromium"] + (["--no-sandbox"] if os.getuid() == 0 else [])
    else:
        print("chromium is not installed: no app/Chromium column (apt install chromium)", file=sys.stderr)
    return found


def run_column(name, kept, commands, server):
    """Rounds of every program in turn. Kept: each program has one home for all its runs,
    filled by a warm-up round; otherwise each run gets an empty one."""
    homes = {program: tempfile.TemporaryDirectory() for program in commands} if kept else {}

    def once(program):
        home = homes[program] if kept else tempfile.TemporaryDirectory()
        command = [part.format(home=home.name) for part in commands[program]]
        return measure(command, home.name, server)

    for program in commands:
        once(program)
    rounds = []
    for number in range(PAIRS):
        rounds.append({program: once(program) for program in commands})
        print(f"{name}: round {number + 1}/{PAIRS} done", file=sys.stderr)
    return rounds


def median_ratio(rounds, figure, over):
    ratios = [r["app"][figure] / r[over][figure] for r in rounds if over in r and r[over][figure] > 0]
    ratios = [ratio for ratio in ratios if not math.isnan(ratio)]  # Chromium logs no first frame
    return f"{statistics.median(ratios):.2f}" if ratios else "n/a"


def median(rounds, program, figure):
    values = [r[program][figure] for r in rounds if program in r and not math.isnan(r[program][figure])]
    return f"{statistics.median(values):.3f}" if values else "n/a"


def main():
    server = Server(("127.0.0.1", PORT), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    commands = programs()
    columns = {"kept folders": run_column("kept folders", True, commands, server),
               "first start": run_column("first start", False, commands, server)}
    server.shutdown()
    server.server_close()  # the probe serves on the same port

    print(f"\n{PAIRS} rounds per column (after a warm-up round), programs in turn, same page on {ADDRESS}\n")
    print("| figure | kept folders: app/bare | first start: app/bare "
          "| kept folders: app/Chromium | first start: app/Chromium |")
    print("|---|---|---|---|---|")
    for figure in FIGURES:
        cells = [median_ratio(columns[c], figure, over) for over in ("bare", "Chromium") for c in columns]
        print(f"| {figure} | " + " | ".join(cells) + " |")
    print("\nMedians:\n")
    print("| figure | " + " | ".join(f"{c}: {p}" for c in columns for p in ("app", "bare", "Chromium")) + " |")
    print("|---|" + "---|" * 6)
    for figure in FIGURES:
        print(f"| {figure} | " + " | ".join(median(columns[c], p, figure)
                                           for c in columns for p in ("app", "bare", "Chromium")) + " |")

    switches = subprocess.run([os.path.join(BUILD, "bench/quorvel_tabswitch")], capture_output=True, text=True)
    times = [float(t) for t in re.findall(r"^switch ([\d.]+) ms", switches.stdout, re.M)]
    requests = re.search(r"^requests (\d+)", switches.stdout, re.M)
    if not times or not requests:
        sys.exit("the tab-switch probe failed:\n" + switches.stderr[-2000:])
    print(f"\nApp alone, {len(times)} tab switches: tap to next frame median {statistics.median(times):.1f} ms, "
          f"slowest {max(times):.1f} ms; requests reaching the server: {requests.group(1)}")


main()
