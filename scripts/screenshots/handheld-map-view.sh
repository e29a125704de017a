#!/usr/bin/env bash
# Pictures of the handheld's map view (QVGA and VGA) into the folder given (default
# build/screenshots), and its tap-and-hold menu opened near the bottom edge
# (handheld-map-hold-menu-*), from the view's GUI test program under Xvfb. BUILD names the build folder
# (default build). Build first: make build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
need_built handheld_tileview_gui_tests
RAVLET_SCREENSHOT_DIR="$out" timeout 120 xvfb-run -a "$build/bin/handheld_tileview_gui_tests" \
    --gtest_filter='MapWindow.Screenshot:MapWindow.TheHoldMenuOpensUpwardFromThePoint' >/dev/null
ls "$out"/handheld-map-view*.png "$out"/handheld-map-hold-menu-*.png
