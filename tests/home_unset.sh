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
trap 'rm -rf "$work"' EXIT
# The executable where the sandbox's own /tmp cannot hide it (a checkout may be under /tmp).
mkdir "$work/bin"
cp "$executable" "$work/bin/"

# Runs the app with the environment given, in a sandbox of its own whose user database is
# $work/passwd alone (systemd's would make up root); the app's pid is $app, what it printed
# is in $work/log.
run() {
    rm -rf "$work/home" "$work/tmp" && mkdir -p "$work/home" "$work/tmp/run" && chmod 700 "$work/tmp/run"
    # The display's key where the app finds it, in its runtime folder.
    local auth=()
    if [ -n "${XAUTHORITY:-}" ]; then
        cp "$XAUTHORITY" "$work/tmp/run/xauthority"
        auth=(XAUTHORITY=/tmp/run/xauthority)
    fi
    # No session bus: a desktop has one, and without it D-Bus would start one in /tmp.
    env -i DISPLAY="$DISPLAY" "${auth[@]}" XDG_RUNTIME_DIR=/tmp/run DBUS_SESSION_BUS_ADDRESS=disabled: \
        QTWEBENGINE_DISABLE_SANDBOX=1 "$@" \
        bwrap --ro-bind / / --dev-bind /dev /dev --proc /proc --bind "$work/tmp" /tmp --bind "$work/home" "$home" \
        --ro-bind "$work/passwd" /etc/passwd --ro-bind "$work/nsswitch.conf" /etc/nsswitch.conf \
        --ro-bind "$work/bin" /opt "/opt/$(basename "$executable")" >"$work/log" 2>&1 &
    app=$!
}

# Ends the app itself, bwrap's child (bwrap hands on its status).
endApp() { kill -TERM "$(pgrep -P $app)"; }

# What the run made outside the home it was meant to use, the runtime folder aside.
madeOutside() { find "$work/tmp" -mindepth 1 -not -path "$work/tmp/run" -not -path "$work/tmp/run/*"; }

cp /etc/passwd "$work/passwd"
sed 's/^passwd:.*/passwd: files/' /etc/nsswitch.conf >"$work/nsswitch.conf"
for case in "HOME unset" "HOME not UTF-8"; do
    if [ "$case" = "HOME unset" ]; then run; else run HOME=$'/tmp/r\xe9pertoire'; fi
    shown=
    for _ in $(seq 120); do
        xwininfo -name "$site_name" >/dev/null 2>&1 && { shown=1; break; }
        kill -0 $app 2>/dev/null || break
        sleep 0.25
    done
    [ -n "$shown" ] || { echo "$case: no window"; cat "$work/log"; exit 1; }
    # The data folder's guard is taken at start: the home is in use by then.
    for _ in $(seq 40); do [ -d "$work/home/.local/share/quorvel" ] && break; sleep 0.25; done
    endApp
    wait $app || { echo "$case: exit status $? after SIGTERM"; cat "$work/log"; exit 1; }
    for folder in .local/share/quorvel .cache/quorvel .config/quorvel; do
        [ -d "$work/home/$folder" ] || { echo "$case: no ~/$folder in the user's home"; cat "$work/log"; exit 1; }
    done
    outside=$(madeOutside)
    [ -z "$outside" ] || { echo "$case: made outside the home:"; echo "$outside"; exit 1; }
    ! grep -q "Cannot write" "$work/log" || { echo "$case: the app logged:"; cat "$work/log"; exit 1; }
    echo "$case: the user's home ($home) kept everything"
done

# A user the database does not know: nothing to guess from.
grep -v '^root:' /etc/passwd >"$work/passwd"
run
for _ in $(seq 60); do kill -0 $app 2>/dev/null || break; sleep 0.25; done
if kill -0 $app 2>/dev/null; then
    endApp
    echo "no home: the app started"
    exit 1
fi
status=0
wait $app || status=$?
[ $status != 0 ] || { echo "no home: exit status 0"; exit 1; }
[ "$(wc -l <"$work/log")" = 1 ] && grep -q '^quorvel: cannot start: ' "$work/log" \
    || { echo "no home: the app printed:"; cat "$work/log"; exit 1; }
[ -z "$(madeOutside)" ] || { echo "no home: made"; madeOutside; exit 1; }
echo "no home: $(cat "$work/log")"
