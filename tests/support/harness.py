"""What the Python tests and the benchmark share: a session bus of their own with the AT-SPI
bus beside it, a screen reader marked as running there or not, pages answered by a quiet
HTTP handler (the fixture pages by name among them), programs ended as the system ends
them, and checks told as they pass or fail.
"""
import http.server
import os
import signal
import subprocess
import sys
import time


def on_private_bus():
    """Runs this script again on a session bus of its own, once: nothing it starts meets the
    desktop's bus or another run's."""
    if "QUORVEL_PRIVATE_BUS" not in os.environ:
        os.environ["QUORVEL_PRIVATE_BUS"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", "/usr/bin/python3"] + sys.argv)


def atspi():
    """AT-SPI's client library, on the bus on_private_bus() gave this script."""
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    return Atspi


def end(process, seconds=15):
    """Ends a program as the system does, and kills it if it is still there after seconds."""
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_atspi_bus(seconds=10):
    """The AT-SPI bus on this session bus: its launcher, and whether the bus came."""
    from gi.repository import Gio, GLib
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), GLib.VariantType("(b)"),
                              Gio.DBusCallFlags.NONE, 1000, None)[0]
        if owned:
            return launcher, True
        time.sleep(0.2)
    return launcher, False


def mark_screen_reader(on):
    """Marks a screen reader as running on the AT-SPI bus, or not, as a screen reader does;
    whether the bus took it. Both properties where the bus launcher has them: newer ones
    (at-spi2-core 2.62) keep IsEnabled alone."""
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    taken = False
    for prop in ("IsEnabled", "ScreenReaderEnabled"):
        try:
            bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                          GLib.Variant("(ssv)", ("org.a11y.Status", prop, GLib.Variant("b", on))),
                          None, Gio.DBusCallFlags.NONE, 5000, None)
            taken = True
        except GLib.Error as error:
            if "InvalidArgs" not in str(error):
                raise
    return taken


class Checks:
    """Each check told as it passes or fails; the run's end says how many failed."""

    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            self.failures.append(what)

    def finish(self):
        print(f"{len(self.failures)} failed" if self.failures else "all passed")
        sys.exit(1 if self.failures else 0)


class QuietHandler(http.server.BaseHTTPRequestHandler):
    """A handler that logs nothing and answers in one call."""

    def answer(self, body, status=None, content_type="text/html; charset=utf-8", cache=None):
        """The body, with 200, or 204 where it is empty, unless a status is given."""
        self.send_response(status or (200 if body else 204))
        self.send_header("Content-Type", content_type)
        if cache:
            self.send_header("Cache-Control", cache)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def answer_fixture(self, fixtures, name):
        """The fixture page of that name (tests/fixtures/NAME.html), or 404."""
        try:
            with open(os.path.join(fixtures, os.path.basename(name) + ".html"), "rb") as page:
                self.answer(page.read())
        except OSError:
            self.answer(b"", status=404)

    def log_message(self, *args):
        pass
