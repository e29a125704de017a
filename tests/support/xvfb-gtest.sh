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
command -v xdpyinfo >/dev/null || { echo "xvfb-gtest: xdpyinfo is not installed (x11-utils, scripts/deps/gui.txt)" >&2; exit 1; }
numberFile=$(mktemp)
serverLog=$(mktemp)
# -noreset: the server stays as it is when its last client leaves (the probe below is one).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$numberFile" 2>"$serverLog" &
server=$!
stop() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -f "$numberFile" "$serverLog"
}
trap stop EXIT
trap 'exit 143' TERM INT
serverFailed() {
    echo "xvfb-gtest: $*" >&2
    sed 's/^/xvfb-gtest: Xvfb: /' "$serverLog" >&2
    exit 1
}

# The number comes with its line end once the server listens; a loaded machine may take a while.
for _ in $(seq 600); do
    [ "$(wc -l <"$numberFile")" -ge 1 ] && break
    kill -0 "$server" 2>/dev/null || serverFailed "Xvfb did not start"
    sleep 0.1
done
display=$(tr -dc 0-9 <"$numberFile")
[ -n "$display" ] || serverFailed "Xvfb gave no display number within 60 s"
# A client of its own first: the test starts once the server answers one, not merely listens.
for _ in $(seq 600); do
    xdpyinfo -display ":$display" >/dev/null 2>&1 && break
    kill -0 "$server" 2>/dev/null || serverFailed "Xvfb on :$display ended before it answered"
    sleep 0.1
done
xdpyinfo -display ":$display" >/dev/null 2>&1 || serverFailed "Xvfb on :$display did not answer within 60 s"

DISPLAY=":$display" "$@"
rc=$?
# A program that could not use the display says so; the server's own words tell why.
if [ $rc -ne 0 ] && ! kill -0 "$server" 2>/dev/null; then
    serverFailed "Xvfb on :$display ended during the test"
fi
exit $rc
