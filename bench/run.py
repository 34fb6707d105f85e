#!/usr/bin/env python3
"""Start-up, memory and idle CPU of the app against a bare browser window showing the
same page with the same engine (and against Chromium's app mode, when it is installed),
run in turn (A B C A B C ...), under Qt Quick's software renderer and under OpenGL, plus
the app's tab switching and scrolling. Two columns: each program keeps its data folders
across its runs, or every run starts from an empty one (the first start). Prints medians,
the medians of the per-round ratios with their lowest and highest, and the start-up
trace's marks."""
import glob
import http.server
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from proctree import cpu_ticks, memory_kib, tree
from screen import Screen

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import harness  # noqa: E402

BUILD = sys.argv[1]
PORT = int(sys.argv[2])
PAIRS = int(sys.argv[3]) if len(sys.argv) > 3 else 10
PAGE = open(os.path.join(os.path.dirname(__file__), "page.html"), "rb").read()
ADDRESS = f"http://127.0.0.1:{PORT}/amp"
TRACE = re.compile(r"^startup\s+([\d.]+) ms (.+)$")
FIGURES = ["first frame (s)", "load event (s)", "RSS (MiB)", "PSS (MiB)", "idle CPU (s per 5 s)"]
SERVER_MARK = "page requested at the server"
RENDERERS = {"software": {"QT_QUICK_BACKEND": "software"}, "OpenGL": {"QSG_RHI_BACKEND": "opengl"}}
# The kept copy's banner, across the window under the title bar (AppTheme's surfaceContainer):
# nothing else in the window's upper part has that colour over so wide a row.
BANNER_RGB = (0xF3, 0xED, 0xF7)
BANNER_WIDTH = 400
# The ratios printed: the app under each renderer against the bare window as it ships
# (Qt's default, OpenGL), and against the bare window under the same renderer.
RATIOS = [("app, software", "bare"), ("app, OpenGL", "bare"), ("app, software", "bare, software"),
          ("app, software", "Chromium")]


def boot_clock():
    return time.clock_gettime(time.CLOCK_BOOTTIME)


def process_start(pid):
    """The kernel's start time of a process, on the boot clock, as the trace reads it."""
    with open(f"/proc/{pid}/stat") as stat:
        return int(stat.read().rsplit(")", 1)[1].split()[19]) / os.sysconf("SC_CLK_TCK")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    loaded = threading.Event()
    loaded_at = requested_at = None


class Handler(harness.QuietHandler):
    def do_GET(self):
        now = boot_clock()
        if self.path == "/loaded":
            self.server.loaded_at = now
            self.server.loaded.set()
        elif self.path == "/amp" and self.server.requested_at is None:
            self.server.requested_at = now
        self.answer(PAGE if self.path == "/amp" else b"", cache="no-store")


def measure(command, environment, home, server):
    """Figures of one run, and its trace marks in seconds since the launch."""
    server.loaded.clear()
    server.loaded_at = server.requested_at = None
    env = dict(os.environ, XDG_DATA_HOME=home, XDG_CACHE_HOME=home, XDG_CONFIG_HOME=home,
               QUORVEL_TRACE_STARTUP="1", **environment)
    lines = []
    start = boot_clock()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, errors="replace")
    # The trace counts from the kernel's start time, in clock ticks: back to the launch.
    offset = process_start(process.pid) - start
    reader = threading.Thread(target=lambda: lines.extend(process.stderr), daemon=True)
    reader.start()
    try:
        if not server.loaded.wait(60):
            raise RuntimeError(f"{command[0]} never reported its load event")
        load = server.loaded_at - start
        requested = server.requested_at - start
        time.sleep(1)
        pids = tree(process.pid)
        rss, pss = memory_kib(pids)
        before = cpu_ticks(pids)
        time.sleep(5)
        after = cpu_ticks(pids)
        idle = sum(after[pid] - before[pid] for pid in after if pid in before) / os.sysconf("SC_CLK_TCK")
    finally:
        harness.end(process)
    reader.join(5)
    marks = {}
    for match in map(TRACE.match, lines):
        if match:
            marks.setdefault(match.group(2), float(match.group(1)) / 1000 + offset)
    marks[SERVER_MARK] = requested
    figures = dict(zip(FIGURES, [marks.get("first frame", float("nan")), load, rss / 1024, pss / 1024, idle]))
    return figures, marks


def programs():
    """Name: (command, environment)."""
    app = [os.path.join(BUILD, "bench/quorvel_bench")]
    bare = [os.path.join(BUILD, "bench/quorvel_baseline"), ADDRESS]
    found = {"app, software": (app, RENDERERS["software"]), "app, OpenGL": (app, RENDERERS["OpenGL"]),
             "bare": (bare, {}), "bare, software": (bare, RENDERERS["software"])}
    chromium = shutil.which("chromium")
    if chromium:
        # The home is the data folder; the same window size as the app's.
        found["Chromium"] = ([chromium, f"--app={ADDRESS}", "--window-size=420,860", "--no-first-run",
                              "--no-default-browser-check", "--password-store=basic",
                              "--user-data-dir={home}/chromium"] + (["--no-sandbox"] if os.getuid() == 0 else []),
                             {})
    else:
        print("chromium is not installed: no app/Chromium column (apt install chromium)", file=sys.stderr)
    return found


def run_column(name, kept, commands, server):
    """Rounds of every program in turn. Kept: each program has one home for all its runs,
    filled by a warm-up round; otherwise each run gets an empty one."""
    homes = {program: tempfile.TemporaryDirectory() for program in commands} if kept else {}

    def once(program):
        home = homes[program] if kept else tempfile.TemporaryDirectory()
        command, environment = commands[program]
        return measure([part.format(home=home.name) for part in command], environment, home.name, server)

    for program in commands:
        once(program)
    rounds = []
    for number in range(PAIRS):
        rounds.append({program: once(program) for program in commands})
        print(f"{name}: round {number + 1}/{PAIRS} done", file=sys.stderr)
    return rounds


def ratio_cell(rounds, figure, program, over):
    ratios = [r[program][0][figure] / r[over][0][figure] for r in rounds
              if program in r and over in r and r[over][0][figure] > 0]
    ratios = [ratio for ratio in ratios if not math.isnan(ratio)]  # Chromium has no trace
    if not ratios:
        return "n/a"
    return f"{statistics.median(ratios):.2f} ({min(ratios):.2f}–{max(ratios):.2f})"


def median(values, scale=1, digits=3):
    values = [value for value in values if not math.isnan(value)]
    return f"{statistics.median(values) * scale:.{digits}f}" if values else "n/a"


def print_column(name, rounds, commands):
    print(f"\n### {name}\n")
    print("Medians of the per-round ratios (lowest–highest):\n")
    print("| figure | " + " | ".join(f"{a} / {b}" for a, b in RATIOS) + " |")
    print("|---|" + "---|" * len(RATIOS))
    for figure in FIGURES:
        print(f"| {figure} | " + " | ".join(ratio_cell(rounds, figure, a, b) for a, b in RATIOS) + " |")
    print("\nMedians:\n")
    print("| figure | " + " | ".join(commands) + " |")
    print("|---|" + "---|" * len(commands))
    for figure in FIGURES:
        print(f"| {figure} | " + " | ".join(median([r[p][0][figure] for r in rounds]) for p in commands) + " |")
    # The marks in the order the app passes them; ms since the launch.
    traced = [p for p in commands if p != "Chromium"]
    order = {}
    for r in rounds:
        for program in traced:
            for mark, seconds in r[program][1].items():
                order.setdefault(mark, []).append(seconds)
    first = [r[traced[0]][1] for r in rounds]
    marks = sorted(order, key=lambda mark: statistics.median([m[mark] for m in first if mark in m] or order[mark]))
    print("\nStart-up trace, median ms since the launch:\n")
    print("| mark | " + " | ".join(traced) + " |")
    print("|---|" + "---|" * len(traced))
    for mark in marks:
        print(f"| {mark} | " + " | ".join(median([r[p][1].get(mark, float("nan")) for r in rounds], 1000, 0)
                                          for p in traced) + " |")


def copy_first(server, launches):
    """Launches of the app with its start page kept, the screen read every 50 ms from the
    launch to a second after the load event: how many showed the kept copy's banner."""
    screen = Screen(rows=400)
    home = tempfile.TemporaryDirectory()
    env = dict(os.environ, XDG_DATA_HOME=home.name, XDG_CACHE_HOME=home.name, XDG_CONFIG_HOME=home.name,
               **RENDERERS["software"])
    command = [os.path.join(BUILD, "bench/quorvel_bench")]
    shown, shots = 0, 0
    for launch in range(launches + 1):  # the first keeps the page
        if launch == 1 and not glob.glob(f"{home.name}/**/offline/*.html", recursive=True):
            sys.exit("the start page was not kept")
        server.loaded.clear()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seen, ends, started = False, None, time.time()
        try:
            while ends is None or time.time() < ends:
                if time.time() - started > 60:
                    sys.exit("the app never reported its load event")
                seen = screen.shows_band(BANNER_RGB, BANNER_WIDTH) or seen
                shots += launch > 0
                if ends is None and server.loaded.is_set():
                    ends = time.time() + 1
                time.sleep(0.05)
        finally:
            harness.end(process)
        shown += launch > 0 and seen
    return shown, shots


def probe(name, environment):
    return subprocess.run([os.path.join(BUILD, f"bench/quorvel_{name}")], capture_output=True, text=True,
                          env=dict(os.environ, **environment))


def main():
    server = Server(("127.0.0.1", PORT), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    commands = programs()
    flashed, shots = copy_first(server, PAIRS)
    columns = {"kept folders": run_column("kept folders", True, commands, server),
               "first start": run_column("first start", False, commands, server)}
    server.shutdown()
    server.server_close()  # the probes serve on the same port

    print(f"\n{PAIRS} rounds per column (after a warm-up round), programs in turn, same page on {ADDRESS}.")
    print("\"bare\" is the bare window as it ships (Qt's default renderer, OpenGL); the app's software")
    print("column is the app as it ships on a machine without a GPU render node.")
    for name, rounds in columns.items():
        print_column(name, rounds, commands)
    print(f"\nApp alone, its start page kept, the screen read every 50 ms from the launch to 1 s after the "
          f"load event ({shots} reads): the kept copy shown in {flashed} of {PAIRS} launches")

    switches = probe("tabswitch", {})
    times = [float(t) for t in re.findall(r"^switch ([\d.]+) ms", switches.stdout, re.M)]
    requests = re.search(r"^requests (\d+)", switches.stdout, re.M)
    if not times or not requests:
        sys.exit("the tab-switch probe failed:\n" + switches.stderr[-2000:])
    print(f"\nApp alone, {len(times)} tab switches: tap to next frame median {statistics.median(times):.1f} ms, "
          f"slowest {max(times):.1f} ms; requests reaching the server: {requests.group(1)}")
    for renderer, environment in RENDERERS.items():
        scrolled = probe("scroll", environment)
        fps = re.search(r"^frames per second ([\d.]+)", scrolled.stdout, re.M)
        if not fps:
            sys.exit("the scrolling probe failed:\n" + scrolled.stderr[-2000:])
        print(f"App alone, the long page scrolled by the wheel for 5 s, {renderer}: {fps.group(1)} frames per second")


main()
