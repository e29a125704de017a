#!/usr/bin/env bash
# Opening a large JPEG map in the desktop map view against djpeg decoding the same file, in one
# run: each round runs the view's two-step open, its whole decode on the spot (--whole, the
# one-step path), djpeg whole and djpeg reduced to 1/8 (what the first picture needs; from
# libjpeg-turbo-progs, installed when missing), and, when OLD_BUILD is given, the two-step open
# of that build too; the medians are printed. The map is a SIZE x SIZE picture from
# ravlet-mapview-bench make-map. With BREAKDOWN=1 in the environment the new build's two-step
# rounds also print where their time went (open-large --breakdown), as medians of each mark.
#
#   bench/compare_mapopen.sh [BUILD_DIR] [RUNS] [SIZE] [OLD_BUILD_DIR]    (defaults: build, 5, 10000)
set -euo pipefail
source "$(dirname "$0")/compare_common.sh" mapopen "${1:-build}" "${2:-5}"
size=${3:-10000}
viewbench=$(dirname "$bench")/ravlet-mapview-bench
[ -x "$viewbench" ] || { echo "mapopen: $viewbench not built" >&2; exit 1; }
oldbench=
if [ -n "${4:-}" ]; then
  oldbench=$(cd "$4" && pwd)/bin/ravlet-mapview-bench
  [ -x "$oldbench" ] || { echo "mapopen: $oldbench not built" >&2; exit 1; }
fi
need_tool djpeg libjpeg-turbo-progs
need_tool xvfb-run xvfb

img="$work/map$size.jpg"
xvfb-run -a "$viewbench" make-map "$img" --size "$size"
breakdown=()
[ "${BREAKDOWN:-0}" = 1 ] && breakdown=(--breakdown)
for ((i = 0; i < runs; i++)); do
  xvfb-run -a "$viewbench" open-large "$img" "${breakdown[@]}" | grep -E '^(result|breakdown):' | tr '\n' ' ' >>"$work/steps"
  echo >>"$work/steps"
  if [ -n "$oldbench" ]; then
    xvfb-run -a "$oldbench" open-large "$img" | grep '^result:' >>"$work/old"
  fi
  xvfb-run -a "$viewbench" open-large "$img" --whole | grep '^result:' >>"$work/whole"
  /usr/bin/time -f 'djpeg_s=%e djpegMB=%M' djpeg -outfile /dev/null "$img" 2>>"$work/djpeg"
  /usr/bin/time -f 'djpeg8_s=%e' djpeg -scale 1/8 -outfile /dev/null "$img" 2>>"$work/djpeg"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
pick() { grep -o " $1=[0-9.]*" "$2" | cut -d= -f2 | median; }
djpeg_s=$(grep -o 'djpeg_s=[0-9.]*' "$work/djpeg" | cut -d= -f2 | median)
djpeg8_s=$(grep -o 'djpeg8_s=[0-9.]*' "$work/djpeg" | cut -d= -f2 | median)
printf '%-16s %s\n' djpeg_s "$djpeg_s" "djpeg_1/8_s" "$djpeg8_s"
sides=(steps whole)
[ -n "$oldbench" ] && sides=(steps old whole)
for side in "${sides[@]}"; do
  for name in first_s full_s stall_ms paint_ms peakMB ratio; do
    printf '%-6s %-9s %s\n' "$side" "$name" "$(pick "$name" "$work/$side")"
  done
  first=$(pick first_s "$work/$side")
  full=$(pick full_s "$work/$side")
  printf '%-6s %-9s %s\n' "$side" "full/djpeg" "$(awk -v a="$full" -v b="$djpeg_s" 'BEGIN {printf "%.2f", a / b}')"
  printf '%-6s %-9s %s\n' "$side" "first-djpeg_1/8" "$(awk -v a="$first" -v b="$djpeg8_s" 'BEGIN {printf "%+.3f", a - b}')"
done
if [ ${#breakdown[@]} -gt 0 ]; then
  printf 'steps breakdown (medians, seconds from the open):'
  for mark in $(grep -o 'breakdown:.*' "$work/steps" | head -1 | tr ' ' '\n' | grep = | cut -d= -f1); do
    printf ' %s=%s' "$mark" "$(pick "$mark" "$work/steps")"
  done
  echo
fi
