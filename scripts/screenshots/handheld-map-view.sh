#!/bin/bash
# Pictures of the handheld's map view (QVGA and VGA) into the folder given (default
# ./screenshots), from the view's GUI test program under Xvfb. Build first: make build.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mkdir -p "${1:-screenshots}" && cd "${1:-screenshots}" && pwd)
RAVLET_SCREENSHOT_DIR="$out" timeout 120 xvfb-run -a "${BUILD:-$here/build}/bin/handheld_tileview_gui_tests" \
    --gtest_filter='MapWindow.Screenshot'
ls "$out"/handheld-map-view*.png
