#!/usr/bin/env bash
# The real executable starts, stays up, shows one window whose title is the site name and
# whose class matches the desktop entry, listens on no port (no remote debugging), ends
# cleanly on SIGTERM and writes nothing to its log on the way.
set -euo pipefail
executable=$1 site_name=$2 qt_version=$3 app_id=$4
data=$(mktemp -d)
log=$data/log
XDG_DATA_HOME=$data XDG_CACHE_HOME=$data "$executable" >/dev/null 2>"$log" &
app=$!
trap 'kill $app 2>/dev/null || true; wait $app 2>/dev/null || true; rm -rf "$data"' EXIT

for _ in $(seq 60); do
    xwininfo -name "$site_name" >/dev/null 2>&1 && break
    kill -0 $app || { echo "the app exited at start-up"; exit 1; }
    sleep 0.25
done
window=$(xwininfo -name "$site_name" | awk '/Window id:/ {print $4}')
[ -n "$window" ] || { echo "no window titled $site_name"; exit 1; }
class=$(xprop -id "$window" WM_CLASS)
case "$class" in
    *"\"$app_id\""*) ;;
    *) echo "window class is $class, expected $app_id"; exit 1 ;;
esac
sleep 2
kill -0 $app || { echo "the app exited"; exit 1; }
processes=$(pgrep -d '|' -P $app || true)
listening=$(ss -Hltnp | grep -E "pid=($app${processes:+|$processes})," || true)
[ -z "$listening" ] || { echo "the app listens: $listening"; exit 1; }
echo "window $window: title $site_name, $class"

kill -TERM $app
status=0
wait $app || status=$?
[ $status = 0 ] || { echo "exit status $status after SIGTERM"; exit 1; }
# Allowed: the engine's notice when the test runner turned the sandbox off (as root); what
# Qt 6.11's engine says where the machine has no system bus or Vulkan driver (a chroot);
# the transient GPU failure Qt 6.8's engine reports, and retries, when a renderer comes
# and goes under software GL (here the unreachable site is retried); what Qt 6.11's engine
# says when it composites without a GPU (the software renderer); and the three lines
# Qt 6.4's own WebEngine module prints when it registers its QML types.
allowed='^Sandboxing disabled by user\.$|dbus/bus\.cc.*Failed to connect to the bus|^Failed to create (platform )?Vulkan instance'
allowed="$allowed|command_buffer_proxy_impl\.cc.*ContextResult::kTransientFailure|^GPUInfo not initialized on GpuInfoUpdate$"
case "$qt_version" in
    6.4.*) allowed="$allowed|^QWebEngine(CertificateError|FullScreenRequest|LoadingInfo) is neither a QObject, nor default- and copy-constructible\. You should not use it as a QML type\.$" ;;
esac
# What it logged from start to end, the way out included.
unexpected=$(grep -Ev "$allowed" "$log" || true)
[ -z "$unexpected" ] || { echo "the app logged:"; echo "$unexpected"; exit 1; }
