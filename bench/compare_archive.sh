#!/usr/bin/env bash
# Measures `ravlet-bench export` and `import` of a project with one 8192x8192 map against
# `zip -r` and `unzip` of the same exported folder, and prints the median wall time of each.
#
#   bench/compare_archive.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -euo pipefail
source "$(dirname "$0")/compare_common.sh" archive "$@"
export RAVLET_PROGRAM_DIR="$work/prog"
mkdir -p "$RAVLET_PROGRAM_DIR"

w=8192 h=8192
mkdir -p "$work/ws"
"$bench" db-create "$work/ws/Tour" --pois 200 >/dev/null
mkdir -p "$work/ws/Tour/image" "$work/ws/Tour/icon" "$work/ws/Tour/attachfile"
make_map $w $h "$work/ws/Tour/image/map.jpg"

seconds_of() { sed -n 's/.*seconds=\([0-9.]*\).*/\1/p'; }
wall() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null; t1=$(date +%s.%N); echo "$t1 - $t0" | bc -l; }

exports=() imports=() zips=() unzips=()
for ((i = 0; i < runs; i++)); do
  rm -f "$work/Tour.bwm"
  exports+=("$("$bench" export "$work/ws" Tour "$work/Tour.bwm" | tail -1 | seconds_of)")
  rm -rf "$work/ws-in"; mkdir -p "$work/ws-in"
  imports+=("$("$bench" import "$work/ws-in" "$work/Tour.bwm" | tail -1 | seconds_of)")
done
# The exported folder as it was zipped: the archive unpacked.
rm -rf "$work/exported"; mkdir -p "$work/exported"; (cd "$work/exported" && unzip -q "$work/Tour.bwm")
for ((i = 0; i < runs; i++)); do
  rm -f "$work/ref.zip"
  zips+=("$(cd "$work/exported" && wall zip -q -r "$work/ref.zip" .)")
  rm -rf "$work/unz"; mkdir -p "$work/unz"
  unzips+=("$(cd "$work/unz" && wall unzip -q "$work/ref.zip")")
done

entries=$(unzip -Z1 "$work/Tour.bwm" | wc -l)
printf 'project: one %dx%d map, archive %d entries, %.1f MB (zip -r: %.1f MB)\n' $w $h "$entries" \
  "$(stat -c %s "$work/Tour.bwm" | awk '{print $1 / 1048576}')" "$(stat -c %s "$work/ref.zip" | awk '{print $1 / 1048576}')"
printf '%-30s %s s\n' "ravlet-bench export" "$(printf '%s\n' "${exports[@]}" | median)"
printf '%-30s %s s\n' "zip -r (exported folder)" "$(printf '%s\n' "${zips[@]}" | median)"
printf '%-30s %s s\n' "ravlet-bench import" "$(printf '%s\n' "${imports[@]}" | median)"
printf '%-30s %s s\n' "unzip" "$(printf '%s\n' "${unzips[@]}" | median)"
