#!/usr/bin/env bash
# cmake --install puts a valid desktop entry that names the installed executable,
# the site name and an icon that is there.
set -euo pipefail
build_dir=$1 site_name=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/quorvel.desktop
desktop-file-validate "$entry"
field() { sed -n "s/^$1=//p" "$entry"; }
executable=$(field Exec | cut -d' ' -f1)
[ -n "$executable" ] && [ -f "$prefix/bin/$executable" ] && [ -x "$prefix/bin/$executable" ] || { echo "Exec=$executable is not the installed executable"; exit 1; }
[ "$(field Name)" = "$site_name" ] || { echo "Name=$(field Name), expected $site_name"; exit 1; }
[ -f "$prefix/share/icons/hicolor/scalable/apps/$(field Icon).svg" ] || { echo "no icon $(field Icon)"; exit 1; }
[ -f "$prefix/share/metainfo/quorvel.metainfo.xml" ] || { echo "no metainfo"; exit 1; }
echo "installed entry is valid"
