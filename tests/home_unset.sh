#!/usr/bin/env bash
# With HOME unset, or not UTF-8, the real executable keeps its folders, and the engine its
# own files, in the home the user database gives, and writes nothing anywhere else; where
# the database gives none, it says why in one line and starts nothing. Each run sees the
# machine read-only but for a home and a /tmp of the test's own, so that a broken app
# writes nothing outside the test's folder, and what it wrote is all in sight. Root only,
# as the tests run: anyone else skips.
set -euo pipefail
executable=$1 site_name=$2
[ "$(id -u)" = 0 ] || { echo "skipped: needs root"; exit 77; }
home=$(getent passwd 0 | cut -d: -f6)
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

# Runs the app as user (a uid) with the environment given, in a sandbox of its own; the
# app's status ends up in $work/status, what it printed in $work/log.
run() {
    local user=$1
    shift
    rm -rf "$work/home" "$work/tmp" && mkdir -p "$work/home" "$work/tmp/run" && chmod 700 "$work/tmp/run"
    # The display's key (xvfb-run's) where the app finds it, in its runtime folder.
    local auth=()
    if [ -n "${XAUTHORITY:-}" ]; then
        cp "$XAUTHORITY" "$work/tmp/run/xauthority"
        auth=(XAUTHORITY=/tmp/run/xauthority)
    fi
    chown -R "$user" "$work/tmp/run"
    # No session bus: a desktop has one, and without it D-Bus would start one in /tmp.
    env -i DISPLAY="$DISPLAY" "${auth[@]}" XDG_RUNTIME_DIR=/tmp/run DBUS_SESSION_BUS_ADDRESS=disabled: \
        QTWEBENGINE_DISABLE_SANDBOX=1 "$@" \
        setpriv --reuid="$user" --regid="$user" --clear-groups \
        bwrap --ro-bind / / --dev-bind /dev /dev --proc /proc --bind "$work/tmp" /tmp --bind "$work/home" "$home" \
        "$executable" >"$work/log" 2>&1 &
    app=$!
}

# What the run made outside the home it was meant to use, the runtime folder aside.
madeOutside() { find "$work/tmp" -mindepth 1 -not -path "$work/tmp/run" -not -path "$work/tmp/run/*"; }

for case in "HOME unset" "HOME not UTF-8"; do
    if [ "$case" = "HOME unset" ]; then run 0; else run 0 HOME=$'/tmp/r\xe9pertoire'; fi
    shown=
    for _ in $(seq 120); do
        xwininfo -name "$site_name" >/dev/null 2>&1 && { shown=1; break; }
        kill -0 $app 2>/dev/null || break
        sleep 0.25
    done
    [ -n "$shown" ] || { echo "$case: no window"; cat "$work/log"; exit 1; }
    # The data folder's guard is taken at start: the home is in use by then.
    for _ in $(seq 40); do [ -d "$work/home/.local/share/quorvel" ] && break; sleep 0.25; done
    # The app itself, bwrap's child: bwrap hands on its status.
    kill -TERM "$(pgrep -P $app)"
    wait $app || { echo "$case: exit status $? after SIGTERM"; cat "$work/log"; exit 1; }
    for folder in .local/share/quorvel .cache/quorvel .config/quorvel; do
        [ -d "$work/home/$folder" ] || { echo "$case: no ~/$folder in the user's home"; cat "$work/log"; exit 1; }
    done
    outside=$(madeOutside)
    [ -z "$outside" ] || { echo "$case: made outside the home:"; echo "$outside"; exit 1; }
    ! grep -q "unwritable\|Read-only" "$work/log" || { echo "$case: the app logged:"; cat "$work/log"; exit 1; }
    echo "$case: the user's home ($home) kept everything"
done

# A user the database does not know: nothing to guess from.
run 4242
status=0
wait $app || status=$?
[ $status != 0 ] || { echo "no home: exit status 0"; exit 1; }
[ "$(wc -l <"$work/log")" = 1 ] && grep -q '^quorvel: cannot start: ' "$work/log" \
    || { echo "no home: the app printed:"; cat "$work/log"; exit 1; }
[ -z "$(madeOutside)" ] || { echo "no home: made"; madeOutside; exit 1; }
! xwininfo -name "$site_name" >/dev/null 2>&1 || { echo "no home: a window"; exit 1; }
echo "no home: $(cat "$work/log")"
