#!/usr/bin/python3
"""Runs a command on a session bus of its own with the AT-SPI bus beside it, a screen
reader marked as running there (ScreenReaderEnabled on org.a11y.Status) or not.

    atspi_session.py on|off COMMAND...
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import harness  # noqa: E402

harness.on_private_bus()
launcher, _ = harness.start_atspi_bus()
try:
    harness.mark_screen_reader(sys.argv[1] == "on")
    status = subprocess.call(sys.argv[2:])
finally:
    launcher.terminate()
sys.exit(status)
