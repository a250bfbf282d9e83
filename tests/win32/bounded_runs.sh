#!/usr/bin/env bash
# Nothing the utility starts outlives it, and a copy it cannot make is refused before
# anything is made: quendo-setup.exe killed in the middle of a large package's copy
# leaves no copy writing on; an installation folder whose paths are too long for xcopy
# is refused with a message naming the path, exit code 3, and nothing made; a run lock
# that cannot be opened (a folder in place of its file) is busy, exit code 5, the reason
# in the log.
# A copy that makes no progress (its xcopy stopped, as one that crashed into a debugger
# is) is given up after its bound, exit code 8, and the xcopy ended with it; a repair over
# a file another program holds open without sharing ends with exit code 7, the file in the
# log as in use.
#   bounded_runs.sh WINE PREFIX DIST HOLD_FILE
# WINE: the wine loader that runs the program, PREFIX its prefix (HOME and TMPDIR set by
# the caller); HOLD_FILE: tests/win32's hold_file.exe of the same build.
set -euo pipefail
wine=$1
export WINEPREFIX=$2
dist=$(cd "$3" && pwd)
hold_file=$4
: "${TMPDIR:?}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/small_environment.sh"
drive_c=$WINEPREFIX/drive_c
work=$(mktemp -d "$TMPDIR/bounded.XXXXXX")
windows_work=$(printf 'Z:%s' "$work" | tr / '\\')
fail() { echo "bounded runs: $*" >&2; exit 1; }
environment=(env -i WINEPREFIX="$WINEPREFIX" HOME="$HOME" TMPDIR="$TMPDIR" LANG=C.UTF-8 WINEDEBUG=-all
  WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-}")

# A path too long for the copy: a Program Files folder deep enough that the edition's
# folder passes 254 characters, in the environment's first entry that names one.
deep="C:\\$(printf 'd%.0s' {1..230})"
status=0
(cd "$work" && exec timeout 180 "${environment[@]}" "AAA_DEEP=$deep\\Program Files\\x" \
  "${program_files_environment[@]}" "$wine" "$dist/quendo-setup.exe" \
  /install QuendoCSS /log "$windows_work\\long.log") >/dev/null 2>&1 || status=$?
[ "$status" = 3 ] || { cat "$work/long.log"; fail "a path too long for the copy: exit code $status, not 3"; }
grep -qF "路径过长，无法复制，安装未完成：$deep\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\" "$work/long.log" ||
  { cat "$work/long.log"; fail "the message does not name the path"; }
[ ! -e "$drive_c/$(printf 'd%.0s' {1..230})" ] || fail "a folder was made for a copy refused"
grep -q $'\trecord .*\twritten' "$work/long.log" && { cat "$work/long.log"; fail "a record was written for a copy refused"; }

# A lock file that cannot be opened: as busy, with the reason, and nothing installed.
lock="$drive_c/windows/Quendo Setup run.lock"
mkdir "$lock"
status=0
(cd "$work" && exec timeout 180 "${environment[@]}" "${program_files_environment[@]}" "$wine" \
  "$dist/quendo-setup.exe" /install QuendoCSS /wait 1 /log "$windows_work\\lock.log") >/dev/null 2>&1 || status=$?
rmdir "$lock"
[ "$status" = 5 ] || { cat "$work/lock.log"; fail "a lock that cannot be opened: exit code $status, not 5"; }
grep -qF $'\tcannot be opened: run-time error 70' "$work/lock.log" || { cat "$work/lock.log"; fail "no reason in the log"; }
[ ! -e "$drive_c/Program Files/ZELK_NumBrel/Quendo/QuendoCSS" ] || fail "installed without the lock"

# Killed in the middle of a copy: the copy goes with it.
cp -r "$dist" "$work/dist"
mkdir "$work/dist/QuendoCSS/bulk"
for i in $(seq 1 3000); do echo "$i" >"$work/dist/QuendoCSS/bulk/$i.txt"; done
bulk="$drive_c/Program Files/ZELK_NumBrel/Quendo/QuendoCSS/bulk"
(cd "$work" && exec "${environment[@]}" "${program_files_environment[@]}" "$wine" "$work/dist/quendo-setup.exe" \
  /install QuendoCSS /log "$windows_work\\killed.log") >/dev/null 2>&1 &
utility=$!
for _ in $(seq 1 600); do
  [ "$(find "$bulk" -type f 2>/dev/null | wc -l)" -lt 20 ] || break
  sleep 0.2
done
kill -KILL "$utility"
wait "$utility" 2>/dev/null || true
sleep 3
copied=$(find "$bulk" -type f | wc -l)
[ "$copied" -lt 3000 ] || fail "the copy ended before the utility was killed: the package is too small to tell"
sleep 4
later=$(find "$bulk" -type f | wc -l)
[ "$later" = "$copied" ] || fail "the copy went on after the utility was killed: $copied files, then $later"
rm -rf "$drive_c/Program Files/ZELK_NumBrel"

# The Linux process of the xcopy this prefix runs, once there is one.
xcopy_process() {
  local environ pid program
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    grep -qzx "WINEPREFIX=$WINEPREFIX" "$environ" 2>/dev/null || continue
    program=$(awk 'BEGIN { RS = "\0" } { print; exit }' "/proc/$pid/cmdline" 2>/dev/null) || continue
    [[ "${program,,}" == *[/\\]xcopy.exe ]] || continue
    echo "$pid"
    return
  done
}

# A copy that stops making progress: its xcopy stopped once it has begun.
(cd "$work" && exec "${environment[@]}" "${program_files_environment[@]}" QUENDO_COPY_STALL_SECONDS=3 "$wine" \
  "$work/dist/quendo-setup.exe" /install QuendoCSS /log "$windows_work\\stalled.log") >/dev/null 2>&1 &
utility=$!
stopped=
for _ in $(seq 1 600); do
  if [ "$(find "$bulk" -type f 2>/dev/null | wc -l)" -ge 20 ] && stopped=$(xcopy_process) && [ -n "$stopped" ]; then
    kill -STOP "$stopped"
    break
  fi
  sleep 0.2
done
[ -n "$stopped" ] || { kill -KILL "$utility"; fail "no xcopy to stop"; }
status=0
for _ in $(seq 1 600); do kill -0 "$utility" 2>/dev/null || break; sleep 0.2; done
kill -0 "$utility" 2>/dev/null && { kill -CONT "$stopped"; kill -KILL "$utility"; fail "a stopped copy held the run for 120 s"; }
wait "$utility" || status=$?
at_stop=$(find "$bulk" -type f | wc -l)
# Let go, the xcopy must not copy on: it was ended, not left waiting.
kill -CONT "$stopped" 2>/dev/null || true
sleep 4
[ "$status" = 8 ] || { cat "$work/stalled.log"; fail "a copy without progress: exit code $status, not 8"; }
grep -qF "软件包复制停滞，已停止，安装未完成（3 秒内没有写入任何文件）" "$work/stalled.log" ||
  { cat "$work/stalled.log"; fail "no message of the copy given up"; }
[ "$(find "$bulk" -type f | wc -l)" = "$at_stop" ] || fail "the given-up copy went on copying once let go"
! kill -0 "$stopped" 2>/dev/null || fail "the given-up xcopy still runs"
rm -rf "$drive_c/Program Files/ZELK_NumBrel"

# A repair while the edition's program runs: its file held open without sharing.
# (6: installed, with a control left unregistered by an earlier drive in this prefix)
status=0
(cd "$work" && exec "${environment[@]}" "${program_files_environment[@]}" "$wine" "$dist/quendo-setup.exe" \
  /install QuendoCSS /log "$windows_work\\first.log") >/dev/null 2>&1 || status=$?
[ "$status" = 0 ] || [ "$status" = 6 ] || { cat "$work/first.log"; fail "the first installation failed"; }
cp -r "$dist" "$work/newer"
echo "a newer program" >>"$work/newer/QuendoCSS/QuendoCSS.exe"
program='C:\Program Files\ZELK_NumBrel\Quendo\QuendoCSS\QuendoCSS.exe'
(exec "${environment[@]}" "$wine" "$hold_file" "$program" >/dev/null 2>&1) &
holder=$!
sleep 3
status=0
(cd "$work" && exec timeout 180 "${environment[@]}" "${program_files_environment[@]}" "$wine" \
  "$work/newer/quendo-setup.exe" /install QuendoCSS /log "$windows_work\\in-use.log") >/dev/null 2>&1 || status=$?
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
[ "$status" = 7 ] || { cat "$work/in-use.log"; fail "a repair over a file in use: exit code $status, not 7"; }
grep -qF "$program"$'\tnot copied: another size; in use: another program holds it open' "$work/in-use.log" ||
  { cat "$work/in-use.log"; fail "the file in use is not in the log"; }
echo "bounded runs: a path too long refused, nothing made; a lock that cannot be opened busy; the copy ended with the utility ($copied files); a stopped copy given up ($at_stop files); a file in use exit 7"
rm -rf "$work" "$drive_c/Program Files/ZELK_NumBrel"
