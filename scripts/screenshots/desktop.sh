#!/usr/bin/env bash
# Pictures of the desktop program into the folder given (default build/screenshots): the main
# frame without a project, the Project Manager, the New Project dialog and the About box, then
# the frame on a small demo project (made by build/bin/ravlet-demo through the store's API) with
# the Rename and Save As dialogs, the progress window of an export, and a POI's page in the POI
# Information pane and in the tip over the map, the View menu's UI Theme submenu, the print
# preview of the shown map, the Properties pane with a POI of every field type, the POI Type pane
# with a type's page, the five POI dialogs, the frame with every pane filled, the Browser pane on
# a small and a maximised frame, the Calibration Point and Reference Points dialogs, Options
# with its folder picker, the global map with the calibrated map in the Overview pane, the
# frame at 800 x 600 and a calibration point's rows in the Properties pane. The states are
# driven from inside the desktop GUI test program, which writes the pictures when
# RAVLET_SCREENSHOT_DIR is set. No window manager runs, so windows have no title bars; only the
# last picture, the Project Manager over the maximised frame, is taken with one.
# Build first: make build. Each desktop window adds its states there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
need_built desktop_gui_tests ravlet-demo

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/Documents" "$tmp/demo/prog" "$tmp/demo/ws"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data RAVLET_PROGRAM_DIR=$tmp/demo/prog
"$build/bin/ravlet-demo" "$tmp/demo/prog" "$tmp/demo/ws" >/dev/null
# The POI pages' style sheet and pictures, as the build puts them beside the program.
cp -r "$build/share/ravlet/POI_Info.css" "$build/share/ravlet/Res" "$tmp/demo/prog/"

RAVLET_SCREENSHOT_DIR="$out" RAVLET_DEMO_DIR="$tmp/demo" timeout 180 \
    xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/desktop_gui_tests" \
    --gtest_filter='FrameScreenshots.*' | grep '\.png$'
# Where a dialog opens over the maximised frame needs a window manager: one more run with one.
RAVLET_SCREENSHOT_DIR="$out" RAVLET_DEMO_DIR="$tmp/demo" timeout 120 \
    xvfb-run -a -s "-screen 0 1280x800x24" "$root/tests/support/with-window-manager.sh" \
    "$build/bin/desktop_gui_tests" --gtest_filter='FramePlacementScreenshots.*' | grep '\.png$'
