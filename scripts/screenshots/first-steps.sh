#!/usr/bin/env bash
# The README's "First steps" pictures, refreshed: the whole journey of both programs runs (the
# journey test, tests/journey) and takes them on its way, into docs/images (or the folder given):
#   first-steps-desktop.png   the desktop with its calibrated map and panes filled
#   first-steps-handheld.png  the handheld at QVGA
# Build first: make build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BUILD:-$root/build}
out=$(mkdir -p "${1:-$root/docs/images}" && cd "${1:-$root/docs/images}" && pwd)
[ -x "$build/bin/journey_desktop" ] && [ -x "$build/bin/journey_handheld" ] ||
  { echo "first-steps: run 'make build' first" >&2; exit 1; }
RAVLET_SCREENSHOT_DIR="$out" timeout 180 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash "$root/tests/journey/journey.sh" "$build/bin/journey_desktop" "$build/bin/journey_handheld"
ls "$out"/first-steps-*.png
