#!/usr/bin/env bash
# Pictures of the desktop program into the folder given (default build/screenshots): starts it
# under a virtual display on a small demo project (made by build/bin/ravlet-demo through the
# store's API), drives it with keys (xdotool) and takes the whole screen in its main states.
# Build first: make build. Each desktop window adds its states here.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BUILD:-$root/build}
out=$(mkdir -p "${1:-$build/screenshots}" && cd "${1:-$build/screenshots}" && pwd)
[ -x "$build/bin/ravlet" ] && [ -x "$build/bin/ravlet-demo" ] || { echo "screenshots: run 'make build' first" >&2; exit 1; }

if [ -z "${RAVLET_SCREENSHOTS_INNER:-}" ]; then
  exec env RAVLET_SCREENSHOTS_INNER=1 timeout 180 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$out"
fi

tmp=$(mktemp -d)
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/Documents"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data RAVLET_PROGRAM_DIR=$tmp/prog
"$build/bin/ravlet-demo" "$tmp/prog" "$tmp/home/Ravlet_Workspace" >/dev/null

shot() {  # shot NAME: the whole screen once the program settled
  sleep 1.5
  import -window root "$out/desktop-$1.png"
  echo "$out/desktop-$1.png"
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.5; }

"$build/bin/ravlet" >"$tmp/ravlet.log" 2>&1 &
pid=$!
sleep 3
shot 01-project-manager            # the start: the Project Manager over the empty main window
key alt+o                          # Open the demo project
shot 02-project-open
key ctrl+n                         # New Project
shot 03-new-project
key Escape
key ctrl+o                         # the Project Manager with the open project selected
key alt+r                          # Rename...
shot 04-rename
key Escape
key Escape
key alt+f                          # the File menu
shot 05-file-menu
key Escape
key alt+h
key a                              # About
shot 06-about
key Escape
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
