#!/usr/bin/env bash
# quendo-setup.exe's unattended mode under wine, with no display at all: installs,
# lists and removes QuendoCSS from DIST (and installs it again from a copy of DIST whose
# package holds a hidden system file, over an installed file made read-only), checks
# each exit code (that of the wine process, and through "start /wait" in the command
# interpreter), that the output reaches the caller, and what lands in the prefix. A
# message box would hold the program: every run is bounded by a timeout, which fails the
# test.
#   unattended.sh WINE PREFIX DIST
# WINE: the wine loader that runs the program (64-bit, or the 32-bit one for the shipped
# build); PREFIX: its wine prefix (HOME and TMPDIR set by the caller).
# DIST's comdlg32\comdlg32.ocx must be a control that regsvr32 registers: a run whose
# registration fails ends with 6.
set -euo pipefail
wine=$1
export WINEPREFIX=$2
dist=$(cd "$3" && pwd)
: "${TMPDIR:?}"
drive_c=$WINEPREFIX/drive_c
work=$(mktemp -d "$TMPDIR/unattended.XXXXXX")
windows_work=$(printf 'Z:%s' "$work" | tr / '\\')
here=$(cd "$(dirname "$0")" && pwd)
. "$here/small_environment.sh"

# No display; the small environment of the tests.
small_environment=(env -i WINEPREFIX="$WINEPREFIX" HOME="$HOME" TMPDIR="$TMPDIR" LANG=C.UTF-8
  WINEDEBUG=-all WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-}" "${program_files_environment[@]}")

fail() { echo "unattended: $*" >&2; exit 1; }
# quendo WANTED-EXIT ARGUMENTS...: quendo-setup.exe started from another folder than its
# own, standard output in $work/out, standard error in $work/error.
quendo() {
  local wanted=$1 status=0
  shift
  (cd "$work" && exec timeout 120 "${small_environment[@]}" "$wine" "$dist/quendo-setup.exe" "$@") \
    >"$work/out" 2>"$work/error" || status=$?
  [ "$status" != 124 ] || fail "quendo-setup.exe $* did not end: a message box?"
  [ "$status" = "$wanted" ] || { cat "$work/error"; fail "quendo-setup.exe $*: exit code $status, not $wanted"; }
}
expect_in() {  # FILE TEXT
  grep -qF -- "$2" "$1" || { cat "$1"; fail "'$2' not in $(basename "$1")"; }
}

quendo 0 /install QuendoCSS /log "$windows_work\\install.log"
expect_in "$work/install.log" $'\tmessage\t安装完成'
expect_in "$work/install.log" $'\tend\texit code 0 (done)'
[ "$(grep -c $'\tshortcut .*\tsaved' "$work/install.log")" = 3 ] || fail "not three shortcuts saved"
installed="$drive_c/Program Files/ZELK_NumBrel/Quendo/QuendoCSS"
test -f "$installed/QuendoCSS.exe" || fail "not installed"

# Hidden and system files are part of a package, and a reinstall overwrites a file the
# user made read-only: both complete (the copy's /h and /r).
cp -a "$dist" "$work/dist"  # times kept: /verify below compares them with DIST
printf '[.ShellClassInfo]\r\n' >"$work/dist/QuendoCSS/desktop.ini"
attrib() { "${small_environment[@]}" "$wine" attrib "$@" >/dev/null; }
attrib +h +s "$(printf 'Z:%s' "$work/dist/QuendoCSS/desktop.ini" | tr / '\\')"
attrib +r 'C:\Program Files\ZELK_NumBrel\Quendo\QuendoCSS\QuendoCSS.exe'
dist=$work/dist quendo 0 /install QuendoCSS /log "$windows_work\\hidden.log"
expect_in "$work/hidden.log" $'\tmessage\t安装完成'
test -f "$installed/desktop.ini" || fail "the hidden file was not copied"

# Standard output: the list, UTF-8, one line per edition.
quendo 0 -LIST
[ "$(wc -l <"$work/out")" = 9 ] || { cat "$work/out"; fail "/list: not nine lines"; }
# Inside a field a backslash is written doubled.
expect_in "$work/out" $'QuendoCSS\t(简体汉字-高级管理)\tyes\tC:\\\\Program Files\\\\ZELK_NumBrel\\\\Quendo\\\\QuendoCSS\\\\\t'

# Verified complete; a deleted program file found; the installation repairs it.
quendo 0 /verify QuendoCSS
[ ! -s "$work/out" ] || { cat "$work/out"; fail "/verify of a complete edition printed problems"; }
rm "$drive_c/Program Files/ZELK_NumBrel/Quendo/QuendoCSS/QuendoCSS.exe"
quendo 3 /verify all
expect_in "$work/out" $'\tmissing\tC:\\\\Program Files\\\\ZELK_NumBrel\\\\Quendo\\\\QuendoCSS\\\\QuendoCSS.exe'
quendo 0 /list /json /verify
python3 -c 'import json,sys; f=json.load(open(sys.argv[1]))["editions"][0]["folders"][0]; sys.exit(f["complete"] or f["problems"][0]["what"] != "missing")' "$work/out" ||
  { cat "$work/out"; fail "/list /json /verify: not the missing file"; }
quendo 0 /install QuendoCSS
quendo 0 /verify QuendoCSS

# For a room: the shortcuts on the all-users desktop, checked and removed there; the
# record in the running account's settings.
all_users_desktop=$(find "$drive_c/users" -maxdepth 2 -iname desktop -path '*Public*' | head -n 1)
[ -n "$all_users_desktop" ] || fail "no all-users desktop in the prefix"
quendo 0 /install QuendoEnB /allusers /log "$windows_work\\all-users.log"
test -f "$all_users_desktop/QuendoEnB程序.lnk" || { cat "$work/all-users.log"; fail "/allusers: no shortcut on $all_users_desktop"; }
quendo 0 /verify QuendoEnB /allusers
quendo 3 /verify QuendoEnB
expect_in "$work/out" $'QuendoEnB\t'
expect_in "$work/out" $'\tshortcut_missing\t'
quendo 0 /uninstall QuendoEnB /allusers
test ! -e "$all_users_desktop/QuendoEnB程序.lnk" || fail "/uninstall /allusers left the shortcut"

# Without /log the steps go to standard error.
quendo 1 /install QuendoCSS /silent
expect_in "$work/error" "quendo-setup: unknown word: /silent"
expect_in "$work/error" "Usage: quendo-setup"

# Through the command interpreter: start /wait gives the exit code.
windows_program=$(printf 'Z:%s' "$dist" | tr / '\\')\\quendo-setup.exe
through_start() {  # WANTED ARGUMENTS...
  local wanted=$1 status=0
  shift
  (cd "$work" && exec timeout 120 "${small_environment[@]}" "$wine" cmd /c start /wait "$windows_program" "$@") \
    >/dev/null 2>&1 || status=$?
  [ "$status" = "$wanted" ] || fail "start /wait quendo-setup.exe $*: exit code $status, not $wanted"
}
through_start 0 /uninstall QuendoCSS /log "$windows_work\\removal.log"
expect_in "$work/removal.log" $'\tmessage\t         QuendoCSS已经卸载'
test ! -e "$drive_c/Program Files/ZELK_NumBrel/Quendo/QuendoCSS" || fail "the folder is still there"
through_start 2 /uninstall QuendoCSS /log "$windows_work\\again.log"
expect_in "$work/again.log" $'\tedition QuendoCSS\tnot installed'
quendo 0 /uninstall all

# The common-dialog control. Its registration is awaited and logged: a damaged control in
# the distribution ends the install with 6 once the edition is installed, and /verify
# finds it not registered. A control already in the system folder is never replaced,
# whatever the distribution holds; one removed by hand is provisioned and registered again.
system32=$drive_c/windows/system32
"${small_environment[@]}" "$wine" reg delete 'HKEY_CLASSES_ROOT\CLSID\{F9043C85-F6F2-101A-A3C9-08002B2F49FB}' /f \
  >/dev/null 2>&1 || true
rm -f "$system32/comdlg32._ocx"
cp -a "$dist" "$work/damaged"
printf 'MZ, but no control' >"$work/damaged/comdlg32/comdlg32.ocx"
dist=$work/damaged quendo 6 /install QuendoCSS /log "$windows_work\\damaged.log"
expect_in "$work/damaged.log" $'\tmessage\t安装完成'
grep -qE $'\tcommand [^\t]*regsvr32[^\t]* /s\texit code [1-9]' "$work/damaged.log" ||
  { cat "$work/damaged.log"; fail "regsvr32's exit code is not logged"; }
expect_in "$work/damaged.log" $'\tend\texit code 6 (the control is not registered)'
quendo 6 /verify QuendoCSS
expect_in "$work/out" $'control\t'
expect_in "$work/out" $'\tnot_registered\t'
quendo 6 /install QuendoCSS
cmp -s "$system32/comdlg32._ocx" "$work/damaged/comdlg32/comdlg32.ocx" || fail "the control in the system folder was replaced"
rm "$system32/comdlg32._ocx"
quendo 0 /install QuendoCSS
quendo 0 /verify QuendoCSS
[ ! -s "$work/out" ] || { cat "$work/out"; fail "/verify of a registered control printed problems"; }

# /list writes valid UTF-8 with no control character, whatever a record holds: here a
# control character and a lone surrogate (no Unicode text holds one), written by regedit.
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\\QuendoCSS]\r\n"installed"="a\x01b\x80c"\r\n' |
  /usr/bin/python3 -c 'import sys; t = sys.stdin.buffer.read().decode("latin-1").replace("\x80", "\udc80"); sys.stdout.buffer.write(b"\xff\xfe" + t.encode("utf-16-le", "surrogatepass"))' >"$work/odd.reg"
"${small_environment[@]}" "$wine" regedit /s "$(printf 'Z:%s' "$work/odd.reg" | tr / '\\')"
quendo 0 /list
/usr/bin/python3 -c '
import sys
text = open(sys.argv[1], "rb").read().decode("utf-8")
assert not any(ord(c) < 0x20 and c not in "\t\r\n" for c in text), "a control character"
assert "a\\u0001b\\udc80c" in text, "the value not escaped"' "$work/out" ||
  { od -c "$work/out" | head -20; fail "/list: not valid UTF-8 with every odd character escaped"; }

# A second recorded folder that is gone (its D: drive no longer there) never blocks a
# repair: /verify reports it, and the install that makes the edition complete again
# clears it from the record.
rm -f "$WINEPREFIX/dosdevices/d:" "$WINEPREFIX/dosdevices/d::"
"${small_environment[@]}" "$wine" reg add 'HKCU\Software\VB and VBA Program Settings\ZELK_NumBrel\QuendoCSS' \
  /v path2 /d 'D:\ZELK_NumBrel\Quendo\QuendoCSS\' /f >/dev/null
quendo 3 /verify QuendoCSS
expect_in "$work/out" $'QuendoCSS\tD:\\\\ZELK_NumBrel\\\\Quendo\\\\QuendoCSS\\\\\tfolder_missing'
quendo 0 /install QuendoCSS /log "$windows_work\\stale.log"
quendo 0 /verify QuendoCSS
quendo 0 /list
! grep -qF 'D:\\ZELK_NumBrel' "$work/out" || { cat "$work/out"; fail "the gone folder is still recorded"; }
quendo 0 /uninstall QuendoCSS

# The install refuses a product folder that is a link, as the removal does, before it
# makes anything there or records anything: C:\Program Files\ZELK_NumBrel a symbolic link
# to a folder of the tests, which wine shows as a reparse point. (Wine 8's mklink makes
# neither a junction nor a folder link: "Failed to open".)
product_root="$drive_c/Program Files/ZELK_NumBrel"
rm -rf "$product_root"
mkdir "$work/elsewhere"
ln -s "$work/elsewhere" "$product_root"
quendo 3 /install QuendoCSS /log "$windows_work\\linked.log"
expect_in "$work/linked.log" '路径中有链接'
[ -z "$(ls -A "$work/elsewhere")" ] || { ls -R "$work/elsewhere"; fail "the install made something through the link"; }
quendo 2 /uninstall QuendoCSS
rm "$product_root"
rm -rf "$work"
echo "unattended: install, list, removal and exit codes checked"
