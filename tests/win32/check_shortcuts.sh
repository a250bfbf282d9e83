#!/bin/sh
# Reads back with lnkinfo the shortcuts that shell_object.shortcuts_for_lnkinfo saved
# into FOLDER (a Linux path, which wine sees under Z:).
set -eu
folder=$1
. "$(dirname "$0")/lnk.sh"
windows_folder=$(printf 'Z:%s' "$folder" | tr / '\\')
failures=0
expect() {  # what, got, wanted
  if [ "$2" != "$3" ]; then
    echo "$1: got '$2', wanted '$3'"
    failures=$((failures + 1))
  fi
}
program="$folder/QuendoCSS程序.lnk"
paper="$folder/QuendoCSS试卷.lnk"
expect "program target" "$(lnk_field "$program" 'Local path')" "$windows_folder\\QuendoCSS\\QuendoCSS.exe"
expect "program icon" "$(lnk_field "$program" 'Icon location')" "$windows_folder\\NumBrel48.ico"
expect "program icon index" "$(lnk_field "$program" 'Icon index')" "0"
expect "folder target" "$(lnk_field "$paper" 'Local path')" "$windows_folder\\QuendoCSS\\"
expect "folder icon" "$(lnk_field "$paper" 'Icon location')" "$windows_folder\\NumBrel48.ico"
expect "folder window" "$(lnk_show_command "$paper")" "1"
[ "$failures" -eq 0 ] && echo "shortcuts read back by lnkinfo as saved"
exit "$failures"
