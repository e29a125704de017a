#!/usr/bin/env bash
# Measures `ravlet-bench db-open` of a project of POIS POIs (five values each) against the
# sqlite3 shell reading every column of every table of the same file into /dev/null. The two
# run in turn, RUNS times each after one warm-up, and the script prints the median CPU seconds
# (user + system), wall seconds and peak memory of each side and the ratio of the medians.
#
#   bench/compare_db.sh [BUILD_DIR] [RUNS] [POIS]     (defaults: build, 5, 1000000)
set -euo pipefail
build=${1:-build}
runs=${2:-5}
pois=${3:-1000000}
bench=$(cd "$build" && pwd)/bin/ravlet-bench
[ -x "$bench" ] || { echo "compare_db: $bench not built" >&2; exit 1; }
for tool in sqlite3 /usr/bin/time; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends sqlite3 time >/dev/null
  fi
done

work=$(mktemp -d /tmp/ravlet-db-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$bench" db-create "$work/p" --pois "$pois" --batch 10000 >/dev/null
file="$work/p/bwuser.poi"
select=""
for t in $(sqlite3 "$file" "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"); do
  select+="SELECT * FROM $t;"
done

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
# One run: "cpu wall peakKiB".
measure() { /usr/bin/time -f '%U %S %e %M' -o "$work/t" "$@" >/dev/null 2>&1; awk '{print $1 + $2, $3, $4}' "$work/t"; }
ours() { measure "$bench" db-open "$work/p"; }
peer() { measure sqlite3 -cmd '.output /dev/null' "$file" "$select"; }

ours >/dev/null; peer >/dev/null
: >"$work/a"; : >"$work/b"
for ((i = 0; i < runs; i++)); do ours >>"$work/a"; peer >>"$work/b"; done
col() { awk -v c="$1" '{print $c}' "$2" | median; }
printf 'project: %d POIs, %.0f MB\n' "$pois" "$(stat -c %s "$file" | awk '{print $1 / 1048576}')"
printf '%-28s %8s %8s %10s\n' "" "cpu s" "wall s" "peak MiB"
for side in a:"ravlet-bench db-open" b:"sqlite3 (every row)"; do
  f=${side%%:*}
  printf '%-28s %8.2f %8.2f %10.1f\n' "${side#*:}" "$(col 1 "$work/$f")" "$(col 2 "$work/$f")" \
    "$(col 3 "$work/$f" | awk '{print $1 / 1024}')"
done
printf '%-28s %8.2f %8.2f\n' "ratio" "$(echo "$(col 1 "$work/a") / $(col 1 "$work/b")" | bc -l)" \
  "$(echo "$(col 2 "$work/a") / $(col 2 "$work/b")" | bc -l)"
