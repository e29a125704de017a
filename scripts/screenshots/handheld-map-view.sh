#!/usr/bin/env bash
# Pictures of the handheld's map view (QVGA and VGA) into the folder given (default
# build/screenshots), from the view's GUI test program under Xvfb. BUILD names the build folder
# (default build). Build first: make build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BUILD:-$root/build}
out=$(mkdir -p "${1:-$build/screenshots}" && cd "${1:-$build/screenshots}" && pwd)
[ -x "$build/bin/handheld_tileview_gui_tests" ] || { echo "screenshots: run 'make build' first" >&2; exit 1; }
RAVLET_SCREENSHOT_DIR="$out" timeout 120 xvfb-run -a "$build/bin/handheld_tileview_gui_tests" \
    --gtest_filter='MapWindow.Screenshot' >/dev/null
ls "$out"/handheld-map-view*.png
