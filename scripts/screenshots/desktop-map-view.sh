#!/bin/bash
# Pictures of the desktop's map view (a calibrated map with POIs and calibration points, and
# the global map) into the folder given (default ./screenshots), from the view's GUI test
# program under Xvfb. Build first: make build.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mkdir -p "${1:-screenshots}" && cd "${1:-screenshots}" && pwd)
RAVLET_SCREENSHOT_DIR="$out" timeout 120 xvfb-run -a "$here/build/bin/desktop_mapview_gui_tests" \
    --gtest_filter='MapWindow.CalibratedMapWithPOIsAndTheGlobalMap'
ls "$out"/mapview-*.png
