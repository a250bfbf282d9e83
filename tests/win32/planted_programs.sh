#!/usr/bin/env bash
# No program placed beside quendo-setup.exe or in a folder early on PATH ever runs in
# place of the system folder's own. For each extension the interpreter tries (.com,
# .exe, .bat, .cmd) and each of the two places, one unattended installation runs with
# the distribution folder as its working folder (as a double click starts it) and a
# stand-in xcopy and regsvr32 planted there; it must end 0 with the package copied, and
# no stand-in may have left its trace.
#   planted_programs.sh WINE PREFIX DIST RECORD_LINE
# WINE: the wine loader that runs the program, PREFIX its prefix (HOME and TMPDIR set by
# the caller); RECORD_LINE: a program that writes its command line to line.txt in its
# own folder, built for any architecture wine runs.
set -euo pipefail
wine=$1
export WINEPREFIX=$2
dist=$3 recorder=$4
: "${TMPDIR:?}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/small_environment.sh"
work=$(mktemp -d "$TMPDIR/planted-programs.XXXXXX")
copy=$work/dist-win early=$work/early
cp -r "$dist" "$copy"
mkdir "$early"
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
fail() { echo "planted programs: $*" >&2; exit 1; }

# A stand-in: the recorder under a program's name, or a batch file that leaves ran.txt.
plant() {  # FOLDER NAME EXTENSION
  case $3 in
    exe | com) cp "$recorder" "$1/$2.$3" ;;
    *) printf '@echo %%0 %%* >"%%~dp0ran.txt"\r\n' >"$1/$2.$3" ;;
  esac
}

for extension in com exe bat cmd; do
  for place in "$copy" "$early"; do
    for name in xcopy regsvr32; do plant "$place" "$name" "$extension"; done
    status=0
    (cd "$copy" && exec timeout 180 env -i WINEPREFIX="$WINEPREFIX" HOME="$HOME" TMPDIR="$TMPDIR" \
      LANG=C.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-}" WINEPATH="$(windows "$early")" \
      "${program_files_environment[@]}" "$wine" "$copy/quendo-setup.exe" /install QuendoCSS \
      /log "$(windows "$work/install.log")") >/dev/null 2>&1 || status=$?
    for trace in "$copy/line.txt" "$copy/ran.txt" "$early/line.txt" "$early/ran.txt"; do
      [ ! -e "$trace" ] || fail "a planted .$extension in ${place#"$work"/} ran: $(iconv -f UTF-16LE -t UTF-8 "$trace" 2>/dev/null || cat "$trace")"
    done
    [ "$status" = 0 ] || { cat "$work/install.log"; fail "planted .$extension in ${place#"$work"/}: exit code $status, not 0"; }
    for name in xcopy regsvr32; do rm "$place/$name.$extension"; done
    rm -rf "$WINEPREFIX/drive_c/Program Files/ZELK_NumBrel"
  done
done
grep -qF ' /d /c' "$work/install.log" || { cat "$work/install.log"; fail "the interpreter was not started with /d"; }
echo "planted programs: none of .com .exe .bat .cmd ran, beside the program or on PATH"
rm -rf "$work"
