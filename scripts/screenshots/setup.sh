# Sourced by every screenshot script, after `set -euo pipefail`, with the script's arguments:
# sets root (the repository), build (BUILD, default build) and out (the first argument, default
# $build/screenshots; made, absolute). need_built PROGRAM... stops with a hint when one of the
# programs in $build/bin is not built.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BUILD:-$root/build}
out=$(mkdir -p "${1:-$build/screenshots}" && cd "${1:-$build/screenshots}" && pwd)
need_built() {
    for program in "$@"; do
        [ -x "$build/bin/$program" ] || { echo "screenshots: $program is missing, run 'make build' first" >&2; exit 1; }
    done
}
