#!/usr/bin/env bash
# Opening a large JPEG map in the desktop map view against djpeg decoding the same file, in one
# run: each round runs the view's two-step open, its whole decode on the spot (--whole, the
# one-step path) and djpeg (libjpeg-turbo-progs, installed when missing), and the medians are
# printed. The map is a SIZE x SIZE picture from ravlet-mapview-bench make-map.
#
#   bench/compare_mapopen.sh [BUILD_DIR] [RUNS] [SIZE]     (defaults: build, 5, 10000)
set -euo pipefail
source "$(dirname "$0")/compare_common.sh" mapopen "${1:-build}" "${2:-5}"
size=${3:-10000}
viewbench=$(dirname "$bench")/ravlet-mapview-bench
[ -x "$viewbench" ] || { echo "mapopen: $viewbench not built" >&2; exit 1; }
need_tool djpeg libjpeg-turbo-progs
need_tool xvfb-run xvfb

img="$work/map$size.jpg"
xvfb-run -a "$viewbench" make-map "$img" --size "$size"
for ((i = 0; i < runs; i++)); do
  xvfb-run -a "$viewbench" open-large "$img" | grep '^result:' >>"$work/steps"
  xvfb-run -a "$viewbench" open-large "$img" --whole | grep '^result:' >>"$work/whole"
  /usr/bin/time -f 'djpeg_s=%e djpegMB=%M' djpeg -outfile /dev/null "$img" 2>>"$work/djpeg"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
djpeg_s=$(grep -o 'djpeg_s=[0-9.]*' "$work/djpeg" | cut -d= -f2 | median)
printf '%-10s %s\n' djpeg_s "$djpeg_s"
for side in steps whole; do
  for name in first_s full_s stall_ms peakMB ratio; do
    printf '%-6s %-9s %s\n' "$side" "$name" "$(grep -o " $name=[0-9.]*" "$work/$side" | cut -d= -f2 | median)"
  done
  full=$(grep -o ' full_s=[0-9.]*' "$work/$side" | cut -d= -f2 | median)
  printf '%-6s %-9s %s\n' "$side" "full/djpeg" "$(awk -v a="$full" -v b="$djpeg_s" 'BEGIN {printf "%.2f", a / b}')"
done
