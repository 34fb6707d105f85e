# Debian chroots for tools/check-debian and tools/check-installed, sourced by both. Needs root.
# The chroots live in $QUORVEL_CHROOTS (default /var/tmp/quorvel-chroots), outside the tree.
chroots=${QUORVEL_CHROOTS:-/var/tmp/quorvel-chroots}

# The archive the host's apt already uses.
debian_mirror() {
    local mirror
    mirror=$(grep -hoE '^(URIs:|deb) +https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list.d/*.sources \
        /etc/apt/sources.list 2>/dev/null | head -n1 | awk '{print $2}' || true)
    echo "${mirror:-http://deb.debian.org/debian}"
}

# lock_chroot NAME: one check of a chroot at a time (two would stack their mounts and share
# one tree), held until the script ends.
lock_chroot() {
    local fd
    mkdir -p "$chroots"
    exec {fd}>"$chroots/$1.lock"
    flock -n "$fd" || { echo "Another check that uses $chroots/$1 is running"; return 1; }
}

# make_chroot ROOT SUITE [DEBOOTSTRAP-OPTION...]: a minimal chroot of SUITE in ROOT, made
# the first time and kept.
make_chroot() {
    local root=$1 suite=$2 script mirror
    shift 2
    [ -e "$root/.ready" ] && return 0
    # Never remove a tree the host's /dev, /proc or /sys are still mounted in.
    if grep -q -e " $root/" -e " $root " /proc/mounts; then
        echo "Something is still mounted under $root; not removing it"
        return 1
    fi
    command -v debootstrap >/dev/null ||
        { apt-get update -qq; apt-get -o DPkg::Lock::Timeout=600 install -y -qq debootstrap >/dev/null; }
    script=$suite
    # A suite newer than the host's debootstrap is made like sid.
    [ -e "/usr/share/debootstrap/scripts/$suite" ] || script=/usr/share/debootstrap/scripts/sid
    mirror=$(debian_mirror)
    rm -rf "$root"
    mkdir -p "$root"
    echo "Making a $suite chroot in $root from $mirror"
    debootstrap --variant=minbase "$@" "$suite" "$root" "$mirror" "$script" >/dev/null
    # A mirror refreshed less than daily serves testing's Release past its Valid-Until.
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99no-valid-until"
    touch "$root/.ready"
}

# The build chroot of a suite, as tools/check-debian runs the tests in it: git for the
# checkout, the project's packages installed by tools/setup.
build_chroot=(--include=ca-certificates,git)

# The chroot's root is bound on itself first: a mount of its own, so that a command inside
# may make a mount namespace (tools/own-network), which changes the propagation of "/".
chroot_mounts=("" proc sys dev dev/pts dev/shm)
# unmount_chroot ROOT
unmount_chroot() {
    local root=$1 i tries
    # `ip netns add` (the emulated link's test) leaves the namespaces' folder bound on itself.
    while mountpoint -q "$root/run/netns"; do umount -l "$root/run/netns"; done
    for ((i = ${#chroot_mounts[@]} - 1; i >= 0; i--)); do
        # The browser's helpers may still be exiting and hold a mount for a moment; a
        # check that was killed may have left one.
        for tries in $(seq 20); do
            mountpoint -q "$root/${chroot_mounts[i]}" || break
            umount "$root/${chroot_mounts[i]}" 2>/dev/null || sleep 0.5
        done
        while mountpoint -q "$root/${chroot_mounts[i]}"; do umount -l "$root/${chroot_mounts[i]}"; done
    done
    return 0
}
# mount_chroot ROOT: the host's /proc, /sys and /dev inside, and its name servers.
mount_chroot() {
    local root=$1 m
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount --bind "$root" "$root"
    mount --make-private "$root"
    for m in "${chroot_mounts[@]:1}"; do
        mkdir -p "$root/$m"
        mount --bind "/$m" "$root/$m"
    done
}

# What a command in a chroot starts from: chroot ROOT "${clean_env[@]}" COMMAND...
clean_env=(/usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
    TERM=dumb)
