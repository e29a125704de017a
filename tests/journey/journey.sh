#!/usr/bin/env bash
# The whole journey: the desktop and the handheld test programs in turn on one scratch folder
# (an empty home, a storage card), each run one program start. Run under xvfb-run.
# Usage: journey.sh JOURNEY_DESKTOP JOURNEY_HANDHELD
set -euo pipefail
desktop=$1
handheld=$2
tmp=$(mktemp -d)
[ -n "${JOURNEY_KEEP:-}" ] || trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/card" "$tmp/pictures"
# An empty home; each program seeds its program folder from the build's share folder on its
# first start, in its own data folder (the handheld stands for another device).
export JOURNEY_DIR=$tmp HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config RAVLET_STORAGE_CARDS=$tmp/card
unset RAVLET_PROGRAM_DIR
start=$(date +%s)
step() {
  local program=$1 test=$2 data=$tmp/desktop-data
  if [ "$program" = "$handheld" ]; then data=$tmp/handheld-data; fi
  echo "== $test"
  local out=$tmp/$test.log rc=0
  # Lines as they come: a run cut off by its time limit still shows how far it got.
  XDG_DATA_HOME=$data timeout 120 stdbuf -oL -eL "$program" --gtest_filter="Journey.$test" >"$out" 2>&1 || rc=$?
  # One test ran and passed (a misspelt name would run none).
  if [ "$rc" -ne 0 ] || ! grep -q '^\[  PASSED  \] 1 test' "$out"; then
    cat "$out"; echo "FAIL: $test (exit $rc)"; exit 1
  fi
}
step "$desktop" DesktopFirstStartToArchive
step "$handheld" HandheldImportsAndEdits
step "$desktop" DesktopOpensTheHandheldsProject
step "$handheld" HandheldReopensWithNothingLost
step "$desktop" DesktopReopensWithNothingLost
echo "journey: 5 steps passed in $(( $(date +%s) - start )) s"
