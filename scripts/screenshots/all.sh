#!/usr/bin/env bash
# Every picture of scripts/screenshots into the folder given (default build/screenshots): each
# script there takes the output folder as its first argument and honours BUILD (the build
# folder, default build). Build first: make build.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/setup.sh"
# handheld.sh takes the handheld map view's pictures too.
for script in desktop.sh desktop-map-view.sh handheld.sh first-steps.sh; do
    echo "== $script" >&2
    BUILD=$build bash "$here/$script" "$out"
done
