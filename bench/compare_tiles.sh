#!/usr/bin/env bash
# Measures `ravlet-bench tiles` against `vips dzsave` on the same JPEG map images and prints the
# median wall time and peak memory of each.
#
#   bench/compare_tiles.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -euo pipefail
source "$(dirname "$0")/compare_common.sh" tiles "$@"

# Runs a command $runs times; prints "median-wall-seconds median-peak-MB".
measure() {
  local times=() mems=()
  for ((i = 0; i < runs; i++)); do
    rm -rf "$work/out"
    mkdir -p "$work/out"
    local t0 t1
    t0=$(date +%s.%N)
    /usr/bin/time -f %M -o "$work/mem" "$@" >/dev/null
    t1=$(date +%s.%N)
    times+=("$(echo "$t1 - $t0" | bc -l)")
    mems+=("$(cat "$work/mem")")
  done
  printf '%.3f %.0f\n' "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${mems[@]}" | median | awk '{print $1 / 1024}')"
}

printf '%-11s %-8s %-22s %-22s\n' image "JPEG MB" "ravlet-bench tiles" "vips dzsave"
for size in 2000x1500 8192x8192; do
  img="$work/map$size.jpg"
  make_map "${size%x*}" "${size#*x}" "$img"
  read -r rt rm < <(measure "$bench" tiles "$img" "$work/out")
  read -r vt vm < <(measure vips dzsave "$img" "$work/out/dz" --tile-size 240 --overlap 0 --depth onepixel \
                            --suffix '.jpg[Q=90,subsample-mode=on]')
  printf '%-11s %-8.1f %6.3f s %7.0f MB     %6.3f s %7.0f MB\n' "$size" \
    "$(stat -c %s "$img" | awk '{print $1 / 1048576}')" "$rt" "$rm" "$vt" "$vm"
done
echo "(median of $runs runs each: wall time of the whole process, peak resident memory; $(nproc) cores)"
