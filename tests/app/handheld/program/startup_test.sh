#!/bin/bash
# The real program under Xvfb, at QVGA and VGA, on an empty workspace and on one with a
# project: it starts (its frame is the device screen), a second start raises the first and ends
# with 0, and SIGTERM ends the first cleanly without writing a setting.
# Usage: startup_test.sh path/to/ravlet-handheld
set -u
program=$1
root=$(mktemp -d /tmp/ravlet-hh-startup-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to 20 s for a line matching $2 in file $1.
wait_for() {
    for _ in $(seq 200); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
    return 1
}

run_case() {  # screen, width, height, with-project (0/1)
    local screen=$1 width=$2 height=$3 project=$4 dir="$root/$1-$4"
    mkdir -p "$dir/card" "$dir/config" "$dir/data" "$dir/prog"
    if [ "$project" = 1 ]; then
        mkdir -p "$dir/card/Ravlet_Workspace/Tour"
        printf '<header/>' >"$dir/card/Ravlet_Workspace/Tour/bwuser.bwx"
        : >"$dir/card/Ravlet_Workspace/Tour/bwuser.poi"
    fi
    export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" RAVLET_STORAGE_CARDS="$dir/card" \
        RAVLET_PROGRAM_DIR="$dir/prog"
    "$program" --screen="$screen" >"$dir/out" 2>"$dir/err" &
    local first=$!
    if ! wait_for "$dir/out" "ready"; then
        fail "$screen project=$project: no start ($(cat "$dir/err"))"
        kill $first 2>/dev/null
        return
    fi
    grep -q "ready ${width}x${height}, workspace $dir/card/Ravlet_Workspace/, $project projects" "$dir/out" ||
        fail "$screen project=$project: $(cat "$dir/out")"
    grep -q "Workspace=$dir/card/Ravlet_Workspace$" "$dir/config/ravlet/handheld.conf" ||
        fail "$screen: the workspace was not stored"
    local settings
    settings=$(md5sum <"$dir/config/ravlet/handheld.conf")
    timeout 20 "$program" --screen="$screen" >"$dir/second" 2>&1
    local rc=$?
    [ $rc = 0 ] || fail "$screen project=$project: the second start ended with $rc"
    wait_for "$dir/out" "raised" || fail "$screen project=$project: the first window was not raised"
    kill -TERM $first
    wait $first
    rc=$?
    [ $rc = 0 ] || fail "$screen project=$project: SIGTERM ended the program with $rc"
    [ "$(md5sum <"$dir/config/ravlet/handheld.conf")" = "$settings" ] ||
        fail "$screen project=$project: settings written after start-up or at exit"
}

run_case qvga 240 320 0
run_case qvga 240 320 1
run_case vga 480 640 0
run_case vga 480 640 1
"$program" --screen=svga 2>/dev/null && fail "an unknown screen was accepted"

# No forced program folder: the program keeps its files in the XDG data folder, seeded from the
# share folder beside its own bin folder (a build tree is laid out as an install), and never
# writes beside the executable.
dir="$root/xdg"
mkdir -p "$dir/card" "$dir/config" "$dir/data"
share=$(cd "$(dirname "$program")/.." && pwd)/share/ravlet
(unset RAVLET_PROGRAM_DIR
 export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" RAVLET_STORAGE_CARDS="$dir/card"
 exec "$program" --screen=qvga >"$dir/out" 2>"$dir/err") &
xdg=$!
if wait_for "$dir/out" "ready"; then
    grep -q "pictures $share/Res/$" "$dir/out" || fail "xdg: pictures not from the share folder: $(cat "$dir/out")"
    [ -f "$dir/data/ravlet/Res/32/ok.png" ] || fail "xdg: the program folder was not seeded from the share folder"
else
    fail "xdg: no start ($(cat "$dir/err"))"
fi
kill -TERM $xdg 2>/dev/null
wait $xdg

# A first start on an account made from /etc/skel: no ~/.local, no ~/.config, no XDG variables
# and no card. The program folder is made with every folder on its way and seeded, and the
# workspace is the one without a card.
dir="$root/bare"
mkdir -p "$dir/home"
(unset RAVLET_PROGRAM_DIR XDG_CONFIG_HOME XDG_DATA_HOME
 export HOME="$dir/home" RAVLET_STORAGE_CARDS="$dir/no-card"
 exec "$program" --screen=qvga >"$dir/out" 2>"$dir/err") &
bare=$!
if wait_for "$dir/out" "ready"; then
    grep -q "workspace $dir/home/.local/share/ravlet-handheld/Ravlet_Workspace/, 0 projects" "$dir/out" ||
        fail "bare: $(cat "$dir/out")"
    for f in Res/32/ok.png POI_Info.css; do
        [ -f "$dir/home/.local/share/ravlet/$f" ] || fail "bare: the program folder lacks $f"
    done
else
    fail "bare: no start ($(cat "$dir/err"))"
fi
kill -TERM $bare 2>/dev/null
wait $bare

[ $failures = 0 ] && echo "all start-up cases passed"
exit $failures
