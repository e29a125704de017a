#!/usr/bin/env bash
# Draws a 10000 x 10000 JPEG map in the desktop map view (1280 x 800) under Xvfb and prints the
# median of each figure of ravlet-mapview-bench over the runs.
#
#   bench/bench_mapview.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -euo pipefail
source "$(dirname "$0")/compare_common.sh" mapview "$@"
viewbench=$(dirname "$bench")/ravlet-mapview-bench
[ -x "$viewbench" ] || { echo "mapview: $viewbench not built" >&2; exit 1; }

img="$work/map10000.jpg"
make_map 10000 10000 "$img"
for ((i = 0; i < runs; i++)); do
  xvfb-run -a "$viewbench" "$img" 1280 800 30 | grep '^result:' >>"$work/results"
done
for name in open cold100 repaint100 pan coldFit repaintFit cacheMB levelsMB; do
  printf '%-11s %s\n' "$name" "$(grep -o " $name=[0-9.]*" "$work/results" | cut -d= -f2 | median)"
done
