#!/usr/bin/env bash
# The real program runs its built-in test procedure on a fresh program folder and workspace
# (under xvfb-run, with a time limit): it must exit 0, leave the expected projects, template and
# archive, and a command log of exactly the expected bytes.
# Usage: test_procedure_run.sh RAVLET [xdg]
# With "xdg" no program folder is forced: the program must keep its files in the XDG data
# folder, never beside the executable (a build tree is cleaned, and the user's files with it).
set -euo pipefail
ravlet=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/Documents"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
if [ "${2:-}" = xdg ]; then
  unset RAVLET_PROGRAM_DIR
  prog=$tmp/data/ravlet
else
  export RAVLET_PROGRAM_DIR=$tmp/prog
  prog=$tmp/prog
fi

rc=0
timeout 60 "$ravlet" -test:testProjectFunction >"$tmp/out.txt" 2>"$tmp/err.txt" || rc=$?
fail() { echo "FAIL: $*"; echo "--- stderr"; cat "$tmp/err.txt"; exit 1; }
[ "$rc" -eq 0 ] || fail "exit code $rc"

ws=$tmp/home/Ravlet_Workspace
for d in "$ws/test" "$ws/test1234" "$prog/Template/newPrjTemp"; do
  [ -f "$d/bwuser.poi" ] && [ -f "$d/bwuser.bwx" ] || fail "missing project $d"
done
[ -s "$prog/test1.bwm" ] || fail "no exported archive"
[ -z "$(ls -A "$prog/ActiveProject")" ] || fail "a working copy was left"
grep -q "Failed to open project - $prog/test.bwm" "$tmp/err.txt" || fail "the failed import's box was not logged"

p=$prog
{
  printf 'void testFunc() {\n'
  printf '\tbool bRet0 = prjCmdObj_C::g_GetPrjCmdObj()->NewPrj(L"test", "");\n'
  printf '\tbool bRet1 = prjCmdObj_C::g_GetPrjCmdObj()->SavePrjAsTemplate(L"newPrjTemp");\n'
  printf '\tbool bRet2 = prjCmdObj_C::g_GetPrjCmdObj()->SaveAsPrj(L"test1234");\n'
  printf '\tbool bRet3 = prjCmdObj_C::g_GetPrjCmdObj()->OpenPrj(L"test");\n'
  printf '\tCString strRet4 = prjCmdObj_C::g_GetPrjCmdObj()->ImportPrj(L"%s/test.bwm");\n' "$p"
  printf '\tbool bRet5 = prjCmdObj_C::g_GetPrjCmdObj()->OpenPrj(L"test");\n'
  printf '\tbool bRet6 = prjCmdObj_C::g_GetPrjCmdObj()->ExportPrj(L"%s/test1.bwm");\n' "$p"
  printf '\n\ttheApp.DoAppExit();\n}\n'
} | iconv -f UTF-8 -t UTF-16LE >"$tmp/body"
{ printf '\xff\xfe'; cat "$tmp/body"; } >"$tmp/expected.log"
cmp "$tmp/expected.log" "$p/cmd.log" || { iconv -f UTF-16 -t UTF-8 "$p/cmd.log"; fail "cmd.log differs"; }
# Ended through DoAppExit alone: the main window's layout and placement are not written.
! grep -qi "BarLayout\|MainFramePlacement" "$tmp/config/ravlet/ravlet.conf" 2>/dev/null ||
  fail "the layout was saved by an exit without the close"
echo "test procedure run: 1 passed, 0 failed"
