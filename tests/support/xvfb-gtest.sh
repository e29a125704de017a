#!/usr/bin/env bash
# Runs a GUI test program (ctest runs one test case of it at a time) on a virtual display of its
# own: xvfb-gtest.sh program [gtest arguments...]. Listing the tests (--gtest_list_tests, ctest's
# discovery at build time) needs no display and runs the program as it is.
#
# The X server picks a free display number itself (-displayfd) and writes it once it accepts
# clients, so that many of these can start at the same moment under ctest -j: xvfb-run -a
# guesses a free number from lock files, and two runs starting together may take the same one.
set -uo pipefail

for arg in "$@"; do
    [ "$arg" = --gtest_list_tests ] && exec "$@"
done

command -v Xvfb >/dev/null || { echo "xvfb-gtest: Xvfb is not installed (scripts/deps/gui.txt)" >&2; exit 1; }
numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberFile" 2>/dev/null &
server=$!
stop() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -f "$numberFile"
}
trap stop EXIT
trap 'exit 143' TERM INT

# The number comes with its line end once the server is ready; a loaded machine may take a while.
for _ in $(seq 600); do
    [ "$(wc -l <"$numberFile")" -ge 1 ] && break
    kill -0 "$server" 2>/dev/null || { echo "xvfb-gtest: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
display=$(tr -dc 0-9 <"$numberFile")
[ -n "$display" ] || { echo "xvfb-gtest: Xvfb gave no display number within 60 s" >&2; exit 1; }

DISPLAY=":$display" "$@"
rc=$?
exit $rc
