#!/usr/bin/env bash
# Pictures of the handheld program into the folder given (default build/screenshots), at QVGA
# (240 x 320) and VGA (480 x 640): the real program just started on an empty workspace
# (handheld-program-*), the empty frame with its command bar, the frame with a map open and the
# Details and Take Note buttons over it, a message box with a long text (handheld-long-message-*),
# the map with the POI types' icons (handheld-map-type-icons-*), the Options dialog, the import, map list, search,
# project manager and about dialogs (handheld-<dialog>-qvga|vga, from the dialogs' GUI test
# program), and the POI page in each mode (handheld-poi-page-details|edit|edited|notes-*) with
# its editors (handheld-edit-field|edit-rating|note|edit-poi|add-poi-*), read from the screen
# since a web view does not copy through a device context. The windows are built by the
# handheld's GUI test program, which writes the pictures when RAVLET_SCREENSHOT_DIR is set; then
# the map view alone (handheld-map-view.sh).
# Build first: make build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
need_built handheld_program_gui_tests handheld_dialogs_gui_tests

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
RAVLET_SCREENSHOT_DIR="$out" timeout 180 xvfb-run -a "$build/bin/handheld_program_gui_tests" \
    --gtest_filter='HhProgramTest.FrameIsTheDeviceScreenAtQvgaAndVga:HhProgramTest.OptionsDialogOffersTheCandidates:HhProgramTest.ALongMessageBoxFitsTheScreen:HhProgramTest.Screenshot' \
    >"$tmp/log" || { cat "$tmp/log" >&2; exit 1; }
RAVLET_SCREENSHOT_DIR="$out" timeout 180 xvfb-run -a "$build/bin/handheld_dialogs_gui_tests" >"$tmp/log" 2>&1 ||
    { cat "$tmp/log" >&2; exit 1; }
BUILD=$build bash "$root/scripts/screenshots/handheld-map-view.sh" "$out" >/dev/null

# The real program, read from the screen of its own Xvfb (no window manager: the frame lies at
# the top-left corner).
for screen in qvga:240x320 vga:480x640; do
    name=${screen%%:*} size=${screen#*:} dir=$tmp/$name
    mkdir -p "$dir/card" "$dir/prog"
    XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data RAVLET_STORAGE_CARDS=$dir/card RAVLET_PROGRAM_DIR=$dir/prog \
        timeout 60 xvfb-run -a -s "-screen 0 800x700x24" bash -c '
            "$1" --screen="$2" >"$3/out" 2>&1 &
            for _ in $(seq 100); do grep -q ready "$3/out" && break; sleep 0.1; done
            sleep 0.5
            import -window root -crop "$5+0+0" +repage "$4/handheld-program-$2.png"
            kill -TERM $!; wait $!' _ "$build/bin/ravlet-handheld" "$name" "$dir" "$out" "$size"
done
ls "$out"/handheld-*.png
