# Shared by the compare_*.sh scripts (sourced, not run): arguments, the benchmark program, the
# tools a comparison needs (installed when missing; the product never links them), a scratch
# folder, a map-like test picture (vips) and the median of a list of numbers.
#
#   source compare_common.sh NAME [BUILD_DIR] [RUNS]     (defaults: build, 5)
name=$1
build=${2:-build}
runs=${3:-5}
bench=$(cd "$build" && pwd)/bin/ravlet-bench
[ -x "$bench" ] || { echo "$name: $bench not built" >&2; exit 1; }

# need_tool COMMAND PACKAGE: installs the Debian package when the command is missing.
need_tool() {
  command -v "$1" >/dev/null 2>&1 && return 0
  local sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$2" >/dev/null
}

work=$(mktemp -d "/tmp/ravlet-$name-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A map-like test picture: three octaves of Perlin noise as colour, plus fine grain that
# stands for lettering and lines, saved as JPEG at quality 90.
make_map() {  # width height file
  local w=$1 h=$2 out=$3
  need_tool vips libvips-tools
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
