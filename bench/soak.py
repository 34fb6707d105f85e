#!/usr/bin/env python3
"""The app left on a page that reloads itself every second: prints the memory of its
whole process tree each minute, against its size after the first minute."""
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time

from proctree import memory_kib, tree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import harness  # noqa: E402

BUILD, PORT = sys.argv[1], int(sys.argv[2])
MINUTES = int(sys.argv[3]) if len(sys.argv) > 3 else 10
PAGE = b"""<!doctype html><title>soak</title>
<p>Reloads itself every second.</p><p id="t"></p>
<script>t.textContent = new Date(); setTimeout(() => location.reload(), 1000);</script>"""


class Handler(harness.QuietHandler):
    loads = 0

    def do_GET(self):
        Handler.loads += self.path == "/amp"
        self.answer(PAGE if self.path == "/amp" else b"")


server = http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
with tempfile.TemporaryDirectory() as home:
    app = subprocess.Popen([os.path.join(BUILD, "bench/quorvel_bench")], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, env=dict(os.environ, XDG_DATA_HOME=home, XDG_CACHE_HOME=home,
                                                          XDG_CONFIG_HOME=home))
    first = None
    print("| minute | page loads | RSS (MiB) | PSS (MiB) | PSS / minute 1 |")
    print("|---|---|---|---|---|")
    try:
        for minute in range(1, MINUTES + 1):
            time.sleep(60)
            if app.poll() is not None:
                sys.exit(f"the app exited with {app.returncode}")
            rss, pss = memory_kib(tree(app.pid))
            first = first or pss
            print(f"| {minute} | {Handler.loads} | {rss / 1024:.0f} | {pss / 1024:.0f} | {pss / first:.3f} |", flush=True)
    finally:
        harness.end(app)
server.shutdown()
