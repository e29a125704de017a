#!/usr/bin/env bash
# The real program runs its built-in test procedure on a fresh program folder and workspace
# (under xvfb-run, with a time limit): it must exit 0, leave the expected projects, template and
# archive, and a command log of exactly the expected bytes.
# Usage: test_procedure_run.sh RAVLET [xdg|bare]
# With "xdg" no program folder is forced: the program must keep its files in the XDG data
# folder, never beside the executable (a build tree is cleaned, and the user's files with it).
# With "bare" the home is an account's first start as /etc/skel makes it: no ~/.local, no
# ~/.config, no XDG variables. The program folder is made with its parents and seeded with the
# pages' style sheet and pictures; a second start seeds again what went missing.
set -euo pipefail
ravlet=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/Documents"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
conf=$tmp/config/ravlet/ravlet.conf
case "${2:-}" in
xdg)
  unset RAVLET_PROGRAM_DIR
  prog=$tmp/data/ravlet
  ;;
bare)
  unset RAVLET_PROGRAM_DIR XDG_CONFIG_HOME XDG_DATA_HOME
  rmdir "$tmp/home/Documents"
  printf '# ~/.profile\n' >"$tmp/home/.profile"
  prog=$tmp/home/.local/share/ravlet
  conf=$tmp/home/.config/ravlet/ravlet.conf
  ;;
*)
  export RAVLET_PROGRAM_DIR=$tmp/prog
  prog=$tmp/prog
  ;;
esac

fail() { echo "FAIL: $*"; echo "--- stderr"; cat "$tmp/err.txt"; exit 1; }
run_procedure() {
  rc=0
  timeout 60 "$ravlet" -test:testProjectFunction >"$tmp/out.txt" 2>"$tmp/err.txt" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  ! grep -q "There is no active project\|Failed to open project - test\.$" "$tmp/err.txt" ||
    fail "a project command failed"
}
run_procedure
if [ "${2:-}" = bare ]; then
  for f in POI_Info.css Res/Rating_0.png Res/note.png; do
    [ -s "$prog/$f" ] || fail "the first start did not seed $f"
  done
  [ -d "$prog/Template" ] || fail "no Template folder"
  # The second start, once the pieces went (something else made the folder first, or the user
  # removed them), and what the first run made is gone: the pieces come back.
  rm -rf "$prog/Res" "$prog/POI_Info.css" "$prog/Template" "$prog/test1.bwm" "$prog/cmd.log" \
    "$tmp/home/Ravlet_Workspace"
  run_procedure
  for f in POI_Info.css Res/Rating_0.png Res/note.png; do
    [ -s "$prog/$f" ] || fail "the second start did not seed $f again"
  done
fi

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
! grep -qi "BarLayout\|MainFramePlacement" "$conf" 2>/dev/null ||
  fail "the layout was saved by an exit without the close"
echo "test procedure run: 1 passed, 0 failed"
