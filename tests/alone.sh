#!/usr/bin/env bash
# Runs one test as if the machine were its own, so that ctest runs tests side by side: in a
# network of its own (its fixture ports are build constants), on an X server of its own (a
# window, a grab or a key meets no other test's), with a runtime folder of its own (the
# app's second-launch socket, a compositor's).
#   tests/alone.sh [-s "SERVER ARGUMENTS"] COMMAND...
set -euo pipefail
tools=$(dirname "$(realpath "$0")")/../tools
display=()
if [ "${1:-}" = -s ]; then
    display=(-s "$2")
    shift 2
fi
unset DISPLAY WAYLAND_DISPLAY
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
status=0
"$tools/own-network" "$tools/own-display" "${display[@]}" "$@" || status=$?
exit "$status"
