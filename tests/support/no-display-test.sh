#!/usr/bin/env bash
# A GUI test program started where no display answers fails and says why on standard error:
# wx's own reason, the display it tried, and that no test ran (it used to end with code 2 and
# not a word). Usage: no-display-test.sh PROGRAM
set -u
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
fail() {
    echo "FAIL: $*"
    echo "--- standard output"; cat "$out"
    echo "--- standard error"; cat "$err"
    exit 1
}
env -u WAYLAND_DISPLAY DISPLAY=:65535 GDK_BACKEND=x11 "$1" >"$out" 2>"$err"
rc=$?
[ $rc -ne 0 ] || fail "the program passed without a display"
grep -q 'no test ran' "$err" || fail "it does not say that no test ran"
grep -q ':65535' "$err" || fail "it does not name the display"
grep -qi 'GTK' "$err" || fail "wx's reason is not shown"
echo "without a display: failed with code $rc and said why"
