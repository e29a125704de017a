#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the menu entry validates, "*.bwm" files (any case)
# are of the program's type, and the program is that type's default application.
# Usage: desktop_integration.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
DESTDIR= cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
share=$tmp/prefix/share
[ -x "$tmp/prefix/bin/ravlet" ] || fail "no program installed"
[ -f "$share/icons/hicolor/48x48/apps/ravlet.png" ] || fail "no icon installed"
desktop-file-validate "$share/applications/ravlet.desktop" || fail "the .desktop file does not validate"
export XDG_DATA_DIRS=$share:/usr/share XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config HOME=$tmp
mkdir -p "$tmp/data"
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database"
printf 'PK\003\004' >"$tmp/Tour.bwm"
cp "$tmp/Tour.bwm" "$tmp/TOUR.BWM"
for f in Tour.bwm TOUR.BWM; do
  type=$(XDG_CURRENT_DESKTOP=X-Generic xdg-mime query filetype "$tmp/$f")
  [ "$type" = "application/x-ravlet-bwm" ] || fail "$f is $type"
done
default=$(XDG_CURRENT_DESKTOP=X-Generic xdg-mime query default application/x-ravlet-bwm)
[ "$default" = "ravlet.desktop" ] || fail "the default application is '$default'"
echo "desktop integration: 1 passed, 0 failed"
