#!/usr/bin/env bash
# No removal descends into a link: the interpreter's "rd /s" follows links under wine
# (and junctions on older Windows). A link to a folder inside an installed folder, and a
# recorded folder that is itself a link, each leading to a folder of its own outside the
# product; after the one-edition removal and after the everything
# removal, every file in those folders is still there. The links are made from Linux,
# as wine shows a symbolic link of its drive: a reparse point (this wine's mklink makes
# neither a symbolic link nor a junction).
#   links_in_removals.sh WINE PREFIX DIST
# WINE: the wine loader that runs the program, PREFIX its prefix (HOME and TMPDIR set by
# the caller).
set -euo pipefail
wine=$1
export WINEPREFIX=$2
dist=$(cd "$3" && pwd)
: "${TMPDIR:?}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/small_environment.sh"
drive_c=$WINEPREFIX/drive_c
work=$(mktemp -d "$TMPDIR/links.XXXXXX")
windows_work=$(printf 'Z:%s' "$work" | tr / '\\')
fail() { echo "links in removals: $*" >&2; exit 1; }
small_environment=(env -i WINEPREFIX="$WINEPREFIX" HOME="$HOME" TMPDIR="$TMPDIR" LANG=C.UTF-8
  WINEDEBUG=-all WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-}" "${program_files_environment[@]}")
quendo() {  # LOG ARGUMENTS...: the exit code on standard output
  local log=$1 status=0
  shift
  (cd "$work" && exec timeout 180 "${small_environment[@]}" "$wine" "$dist/quendo-setup.exe" "$@" \
    /log "$windows_work\\$log") >/dev/null 2>&1 || status=$?
  [ "$status" != 124 ] || fail "quendo-setup.exe $* did not end"
  echo "$status"
}
installed=$drive_c/Program\ Files/ZELK_NumBrel/Quendo
# outside NAME: a folder with a file, where a link leads.
outsides=()
outside() {
  mkdir -p "$drive_c/outside-$1"
  echo kept >"$drive_c/outside-$1/kept.txt"
  outsides+=("$1")
}
kept() {  # WHEN
  for name in "${outsides[@]}"; do
    [ -f "$drive_c/outside-$name/kept.txt" ] || fail "$1: the file behind a link was deleted (outside-$name)"
  done
}

# Links inside an installed folder: the one-edition removal, then the everything removal.
for removal in QuendoCSS all; do
  [ "$(quendo install.log /install QuendoCSS)" = 0 ] || { cat "$work/install.log"; fail "not installed"; }
  outside "folder-$removal"
  ln -s "$drive_c/outside-folder-$removal" "$installed/QuendoCSS/FormPaper/linked folder"
  quendo "uninstall-$removal.log" /uninstall "$removal" >/dev/null
  kept "links inside, /uninstall $removal"
  # Windows removes the link itself; wine removes none of its drive's symbolic links, and
  # the folder then stays, the link named.
  if [ -e "$installed/QuendoCSS" ]; then
    grep -qF $'FormPaper\\linked folder\tnot removed' "$work/uninstall-$removal.log" ||
      { cat "$work/uninstall-$removal.log"; fail "/uninstall $removal left the folder without naming its link"; }
    rm "$installed/QuendoCSS/FormPaper/linked folder"
    quendo "again-$removal.log" /uninstall "$removal" >/dev/null
    [ ! -e "$installed/QuendoCSS" ] || { cat "$work/again-$removal.log"; fail "the folder stayed without its link"; }
  fi
done

# A recorded folder that is itself a link, to where the installation was moved: the
# one-edition removal refuses it, and the everything removal takes the link out of the
# product folder before removing it.
[ "$(quendo install.log /install QuendoCSS)" = 0 ] || { cat "$work/install.log"; fail "not installed"; }
outside recorded
cp -r "$installed/QuendoCSS/." "$drive_c/outside-recorded"
rm -r "$installed/QuendoCSS"
ln -s "$drive_c/outside-recorded" "$installed/QuendoCSS"
quendo one.log /uninstall QuendoCSS >/dev/null
kept "a linked recorded folder, /uninstall QuendoCSS"
[ "$(quendo install.log /install QuendoCSM)" = 0 ] || { cat "$work/install.log"; fail "not installed"; }
quendo all.log /uninstall all >/dev/null
kept "a linked recorded folder, /uninstall all"
[ -f "$drive_c/outside-recorded/QuendoCSS.exe" ] || fail "/uninstall all emptied the folder a recorded link led to"
rm -f "$installed/QuendoCSS"
echo "links in removals: every file behind a link kept"
rm -rf "$work" "$drive_c"/outside-*
