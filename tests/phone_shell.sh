#!/usr/bin/env bash
# The real executable under Debian's phone compositor, phoc (headless, a 720×1440 screen at
# scale 2: 360×720), read back with grim. Under a phone shell's session (Phosh's desktop
# names) the app's own title bar is the only one and the page is the screen's whole width;
# under a session that is not a phone's, Qt's decoration stays, the desktop's way to move
# and close a window that a compositor asks to draw its own frame. Qt's own keyboard, asked
# for, is never used under the phone shell, which has its own.
set -euo pipefail
executable=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[output:HEADLESS-1]\nmode = 720x1440\nscale = 2\n' >"$work/phoc.ini"

# The app's surface (tests/support/colours.h), which its offline page shows in the middle.
surface='srgb(254,247,255)'
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# Starts the app in phoc with the desktop names given, and takes the screen once the app
# has drawn its page.
shot() {
    local desktop=$1 picture=$2 debug=${3:-0}
    mkdir -p "$work/home" "$work/run" && chmod 700 "$work/run"
    cat >"$work/session" <<SESSION
#!/bin/sh
WAYLAND_DEBUG=$debug XDG_CURRENT_DESKTOP='$desktop' QT_QPA_PLATFORM=wayland QT_IM_MODULE=qtvirtualkeyboard HOME='$work/home' XDG_DATA_HOME='$work/home/data' \
    XDG_CACHE_HOME='$work/home/cache' XDG_CONFIG_HOME='$work/home/config' '$executable' 2>'$work/app.log' &
app=\$!
for i in \$(seq 80); do
    sleep 0.25
    grim '$picture' && [ "\$(convert '$picture' -format '%[pixel:p{360,720}]' info:)" = '$surface' ] && break
done
# Drawn: the bars follow the first frame.
sleep 1
grim '$picture'
kill \$app
wait \$app
SESSION
    chmod +x "$work/session"
    XDG_RUNTIME_DIR=$work/run WLR_BACKENDS=headless WLR_RENDERER=pixman \
        timeout 60 phoc -C "$work/phoc.ini" -E "$work/session" >"$work/phoc.log" 2>&1 || true
    [ -f "$picture" ] || { echo "$desktop: no picture"; cat "$work/phoc.log" "$work/app.log"; exit 1; }
}

shot Phosh:GNOME "$work/phone.png"
# The top left corner is the app's own title bar; the page's left edge the screen's.
for at in "4 4" "1 800" "718 800" "4 1436"; do
    [ "$(pixel "$work/phone.png" $at)" = "$surface" ] ||
        { echo "Phosh: at $at, $(pixel "$work/phone.png" $at), not the app's surface: a frame of Qt's"; exit 1; }
done
# Qt's own keyboard, asked for, is left out: the shell has its own.
! grep -q "virtualkeyboard\|not supported at client-side" "$work/app.log" ||
    { echo "Phosh: Qt's keyboard was loaded:"; cat "$work/app.log"; exit 1; }
echo "Phosh: one title bar, the page 360 px wide, no keyboard of Qt's"

# With the protocol logged: a phoc that draws frames itself (Debian testing's) says so.
shot GNOME "$work/desktop.png" 1
[ "$(pixel "$work/desktop.png" 360 720)" = "$surface" ] || { echo "GNOME: the app is not drawn"; exit 1; }
if grep -q 'zxdg_toplevel_decoration_v1[@#][0-9]*\.configure(2)' "$work/app.log"; then
    echo "GNOME: the compositor's frame"
else
    [ "$(pixel "$work/desktop.png" 4 4)" != "$surface" ] || { echo "GNOME: no frame to move or close the window by"; exit 1; }
    echo "GNOME: Qt's frame"
fi
