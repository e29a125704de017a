#!/usr/bin/env bash
# Pictures of the desktop's map view (a calibrated map with POIs and calibration points, and
# the global map) into the folder given (default build/screenshots), from the view's GUI test
# program under Xvfb. BUILD names the build folder (default build). Build first: make build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
need_built desktop_mapview_gui_tests
RAVLET_SCREENSHOT_DIR="$out" timeout 120 xvfb-run -a "$build/bin/desktop_mapview_gui_tests" \
    --gtest_filter='MapWindow.CalibratedMapWithPOIsAndTheGlobalMap' >/dev/null
ls "$out"/mapview-*.png
