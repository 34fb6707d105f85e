#!/usr/bin/python3
"""Runs a command on a session bus of its own with the AT-SPI bus beside it, a screen
reader marked as running there (ScreenReaderEnabled on org.a11y.Status) or not.

    atspi_session.py on|off COMMAND...
"""
import os
import subprocess
import sys
import time

if "QUORVEL_PRIVATE_BUS" not in os.environ:
    os.environ["QUORVEL_PRIVATE_BUS"] = "1"
    os.execvp("dbus-run-session", ["dbus-run-session", "--", "/usr/bin/python3"] + sys.argv)

from gi.repository import Gio, GLib  # noqa: E402

screen_reader = sys.argv[1] == "on"
launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
for _ in range(40):
    owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                          GLib.Variant("(s)", ("org.a11y.Bus",)), GLib.VariantType("(b)"),
                          Gio.DBusCallFlags.NONE, 1000, None)[0]
    if owned:
        break
    time.sleep(0.25)
# Newer bus launchers (at-spi2-core 2.62) have IsEnabled alone.
for prop in ("IsEnabled", "ScreenReaderEnabled"):
    try:
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", prop, GLib.Variant("b", screen_reader))),
                      None, Gio.DBusCallFlags.NONE, 5000, None)
    except GLib.Error as error:
        if "InvalidArgs" not in str(error):
            raise
try:
    status = subprocess.call(sys.argv[2:])
finally:
    launcher.terminate()
sys.exit(status)
