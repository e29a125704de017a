#!/usr/bin/env bash
# Measures `ravlet-bench export` and `import` of a project with one 8192x8192 map against
# `zip -r` and `unzip` of the same exported folder, and prints the median wall time of each.
# vips (libvips-tools) draws the test map and is installed here when missing; the product never
# links it.
#
#   bench/compare_archive.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -euo pipefail
build=${1:-build}
runs=${2:-5}
bench=$(cd "$build" && pwd)/bin/ravlet-bench
[ -x "$bench" ] || { echo "compare_archive: $bench not built" >&2; exit 1; }

if ! command -v vips >/dev/null 2>&1; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends libvips-tools >/dev/null
fi

work=$(mktemp -d /tmp/ravlet-archive-XXXXXX)
trap 'rm -rf "$work"' EXIT
export RAVLET_PROGRAM_DIR="$work/prog"
mkdir -p "$RAVLET_PROGRAM_DIR"

# The same map-like picture as compare_tiles.sh: Perlin noise as colour plus fine grain.
w=8192 h=8192
vips perlin "$work/p1.v" $w $h --cell-size 256 --seed 1
vips perlin "$work/p2.v" $w $h --cell-size 64 --seed 2
vips perlin "$work/p3.v" $w $h --cell-size 16 --seed 3
vips bandjoin "$work/p1.v $work/p2.v $work/p3.v" "$work/pj.v"
vips linear "$work/pj.v" "$work/pl.v" "110 110 110" "128 128 128"
vips gaussnoise "$work/gn.v" $w $h --sigma 14 --mean 0
vips add "$work/pl.v" "$work/gn.v" "$work/pa.v"
vips cast "$work/pa.v" "$work/pc.v" uchar
mkdir -p "$work/ws"
"$bench" db-create "$work/ws/Tour" --pois 200 >/dev/null
mkdir -p "$work/ws/Tour/image" "$work/ws/Tour/icon" "$work/ws/Tour/attachfile"
vips copy "$work/pc.v" "$work/ws/Tour/image/map.jpg[Q=90]"
rm -f "$work"/*.v

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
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
