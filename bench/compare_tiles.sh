#!/usr/bin/env bash
# Measures `ravlet-bench tiles` against `vips dzsave` on the same JPEG map images and prints the
# median wall time and peak memory of each. vips (libvips-tools) is installed here when missing;
# the product never links it.
#
#   bench/compare_tiles.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -euo pipefail
build=${1:-build}
runs=${2:-5}
bench=$(cd "$build" && pwd)/bin/ravlet-bench
[ -x "$bench" ] || { echo "compare_tiles: $bench not built" >&2; exit 1; }

if ! command -v vips >/dev/null 2>&1; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends libvips-tools >/dev/null
fi

work=$(mktemp -d /tmp/ravlet-tiles-XXXXXX)
trap 'rm -rf "$work"' EXIT

# A map-like test picture: three octaves of Perlin noise as colour, plus fine grain that
# stands for lettering and lines, saved as JPEG at quality 90.
make_map() {  # width height file
  local w=$1 h=$2 out=$3
  vips perlin "$work/p1.v" "$w" "$h" --cell-size 256 --seed 1
  vips perlin "$work/p2.v" "$w" "$h" --cell-size 64 --seed 2
  vips perlin "$work/p3.v" "$w" "$h" --cell-size 16 --seed 3
  vips bandjoin "$work/p1.v $work/p2.v $work/p3.v" "$work/pj.v"
  vips linear "$work/pj.v" "$work/pl.v" "110 110 110" "128 128 128"
  vips gaussnoise "$work/gn.v" "$w" "$h" --sigma 14 --mean 0
  vips add "$work/pl.v" "$work/gn.v" "$work/pa.v"
  vips cast "$work/pa.v" "$work/pc.v" uchar
  vips copy "$work/pc.v" "$out[Q=90]"
  rm -f "$work"/*.v
}

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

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
