#!/bin/sh
# Runs a test in a network and mount namespace of its own, with HOSTS as /etc/hosts: the
# fixture server's loopback under several names. The machine's /etc/hosts is never
# touched; the bind mount lives and dies with the namespace. Needs root, as the test runner is.
# Usage: ownhosts.sh HOSTS COMMAND...
set -e
hosts=$1
shift
exec unshare --net --mount sh -c 'mount --bind "$0" /etc/hosts && ip link set lo up && exec "$@"' "$hosts" "$@"
