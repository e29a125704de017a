#!/bin/bash
# `cmake --install` into a scratch prefix: the handheld program, its menu entry and icon are
# installed, the menu entry validates and claims no file type, and the installed program (run
# from the prefix under Xvfb) finds its pictures in the installed share folder.
# Usage: install_test.sh BUILD_DIR
set -u
build=$1
tmp=$(mktemp -d /tmp/ravlet-hh-install-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
DESTDIR= cmake --install "$build" --prefix "$tmp/prefix" >/dev/null || fail "cmake --install"
program=$tmp/prefix/bin/ravlet-handheld
share=$tmp/prefix/share
[ -x "$program" ] || fail "no program installed"
[ ! -e "$tmp/prefix/bin/Res" ] || fail "pictures beside the installed program"
for picture in 16/ok.png 32/ok.png 16/globe.png 32/details.png 32/note.png Generic_Type.png; do
    [ -f "$share/ravlet/Res/$picture" ] || fail "picture $picture not installed"
done
[ -f "$share/icons/hicolor/32x32/apps/ravlet-handheld.png" ] || fail "no icon installed"
entry=$share/applications/ravlet-handheld.desktop
desktop-file-validate "$entry" || fail "the .desktop file does not validate"
grep -q '^MimeType=' "$entry" && fail "the handheld claims a file type"

mkdir -p "$tmp/card" "$tmp/config" "$tmp/data" "$tmp/prog"
XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data RAVLET_STORAGE_CARDS=$tmp/card RAVLET_PROGRAM_DIR=$tmp/prog \
    "$program" --screen=qvga >"$tmp/out" 2>"$tmp/err" &
pid=$!
for _ in $(seq 200); do grep -q ready "$tmp/out" 2>/dev/null && break; sleep 0.1; done
kill -TERM $pid 2>/dev/null
wait $pid
grep -q "ready" "$tmp/out" || fail "the installed program did not start: $(cat "$tmp/err")"
grep -q "pictures $share/ravlet/Res/$" "$tmp/out" || fail "pictures not found: $(cat "$tmp/out")"
echo "handheld install: 1 passed, 0 failed"
