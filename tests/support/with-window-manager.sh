#!/usr/bin/env bash
# Runs the command given with a window manager (openbox) on the display, as users have one, and
# stops the manager afterwards. Inside xvfb-run: with-window-manager.sh program args...
set -uo pipefail
command -v openbox >/dev/null || { echo "with-window-manager: openbox is not installed (scripts/deps/gui.txt)" >&2; exit 1; }
openbox >/dev/null 2>&1 &
wm=$!
# The manager is ready once it has claimed the display's root window (a loaded machine may take a while).
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
# Tests that wait for what only a window manager does (frame borders) ask for this.
RAVLET_TEST_WINDOW_MANAGER=openbox "$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
