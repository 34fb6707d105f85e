#!/usr/bin/env bash
# cmake --install puts a valid desktop entry, named by the app's id, that names the
# installed executable, the site name, the window class and an icon that is there at every
# size, marked for phones as well as desktops; metadata that validates pedantically and says
# what the app fits; and an executable that tells its version and its usage.
set -euo pipefail
build_dir=$1 site_name=$2 app_id=$3 version=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/$app_id.desktop
[ -f "$entry" ] || { echo "no desktop entry $app_id.desktop"; exit 1; }
desktop-file-validate "$entry"
field() { sed -n "s/^$1=//p" "$entry"; }
executable=$(field Exec | cut -d' ' -f1)
[ -n "$executable" ] && [ -f "$prefix/bin/$executable" ] && [ -x "$prefix/bin/$executable" ] ||
    { echo "Exec=$executable is not the installed executable"; exit 1; }
[ "$(field Name)" = "$site_name" ] || { echo "Name=$(field Name), expected $site_name"; exit 1; }
[ "$(field StartupWMClass)" = "$app_id" ] || { echo "StartupWMClass=$(field StartupWMClass), expected $app_id"; exit 1; }
[ "$(field Icon)" = "$app_id" ] || { echo "Icon=$(field Icon), expected $app_id"; exit 1; }
# Shown on phones too: Phosh lists only entries that say so, Plasma Mobile reads its own key.
[ "$(field X-Purism-FormFactor)" = "Workstation;Mobile;" ] || { echo "X-Purism-FormFactor=$(field X-Purism-FormFactor)"; exit 1; }
[[ "$(field X-KDE-FormFactors)" == *handset* ]] || { echo "X-KDE-FormFactors=$(field X-KDE-FormFactors)"; exit 1; }
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] || { echo "no scalable icon"; exit 1; }
for size in 48 64 128 256 512; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x$size" ] || { echo "no $size px icon"; exit 1; }
done

metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
[ -f "$metainfo" ] || { echo "no metainfo"; exit 1; }
# No error and no warning; infos and pedantic notes are listed but allowed.
report=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) || { echo "$report"; exit 1; }
if grep -E '^[EW]:' <<<"$report"; then exit 1; fi
grep -q "<release version=\"$version\"" "$metainfo" || { echo "no release $version in the metainfo"; exit 1; }
grep -q "<control>touch</control>" "$metainfo" && grep -q '<display_length compare="ge">360</display_length>' "$metainfo" ||
    { echo "the metainfo does not say it fits a phone"; exit 1; }

[ "$("$prefix/bin/$executable" --version)" = "quorvel $version" ] || { echo "--version does not say $version"; exit 1; }
# Without a display too: a usage line, not Qt's failure to find a platform.
usage=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/$executable" --help 2>&1) ||
    { echo "--help failed: $usage"; exit 1; }
[[ "$usage" == "Usage: quorvel "* ]] || { echo "--help printed: $usage"; exit 1; }
echo "installed entry is valid"
