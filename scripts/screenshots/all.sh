#!/usr/bin/env bash
# Every picture of scripts/screenshots into the folder given (default build/screenshots): each
# script there takes the output folder as its first argument and honours BUILD (the build
# folder, default build). Build first: make build.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build}
out=${1:-$build/screenshots}
for script in desktop.sh desktop-map-view.sh handheld.sh handheld-map-view.sh first-steps.sh; do
    echo "== $script" >&2
    BUILD=$build bash "$here/$script" "$out"
done
