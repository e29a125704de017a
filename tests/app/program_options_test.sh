#!/bin/bash
# Both programs answer --help and --version without a display, open no window and write no
# settings, workspace or program folder; an unknown option (or screen) is an error on standard
# error with exit code 2. Usage: program_options_test.sh RAVLET RAVLET_HANDHELD
set -u
tmp=$(mktemp -d /tmp/ravlet-options-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
mkdir -p "$tmp/home"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data RAVLET_STORAGE_CARDS=$tmp/card
unset DISPLAY WAYLAND_DISPLAY RAVLET_PROGRAM_DIR

check() {  # program, arguments, expected exit code, pattern of stdout, of stderr ("": empty)
    local program=$1 args=$2 code=$3 out=$4 err=$5 rc=0
    # A start on a loaded machine can take many seconds: the limit only stops a program that hangs.
    # shellcheck disable=SC2086
    timeout 120 "$program" $args >"$tmp/out" 2>"$tmp/err" || rc=$?
    local what="$(basename "$program") $args"
    [ "$rc" = "$code" ] || fail "$what: exit code $rc, not $code ($(cat "$tmp/err"))"
    for stream in out err; do
        local pattern=${!stream}
        if [ -z "$pattern" ]; then
            [ -s "$tmp/$stream" ] && fail "$what: std$stream '$(cat "$tmp/$stream")'"
        else
            grep -qE "$pattern" "$tmp/$stream" || fail "$what: std$stream '$(cat "$tmp/$stream")'"
        fi
    done
}

for program in "$1" "$2"; do
    name=$(basename "$program")
    check "$program" --help 0 "^Usage: $name" ""
    check "$program" --version 0 "^$name [0-9]" ""
    check "$program" "--bogus" 2 "" "$name: unknown option \"--bogus\""
done
check "$2" "--screen=svga" 2 "" 'Unknown screen "svga"'
[ -z "$(ls -A "$tmp/home")" ] && [ ! -e "$tmp/config" ] && [ ! -e "$tmp/data" ] && [ ! -e "$tmp/card" ] ||
    fail "files were written: $(find "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/card" 2>/dev/null)"

[ $failures = 0 ] && echo "program options: all cases passed"
exit $failures
