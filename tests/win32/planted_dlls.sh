#!/usr/bin/env bash
# No DLL placed beside quendo-setup.exe is ever loaded. A copy of DIST gets the recording
# PLANTED_DLL under the name of every DLL the program or its imports may load, wine is
# told to prefer such native DLLs to its own (below: which), and one installation and
# removal runs through the windows (end_to_end.sh). Then the recording DLL must never
# have run, and wine's +loaddll trace must show no native DLL from beside the program:
# each was taken from the system folder (or the side-by-side store) or built in.
#   planted_dlls.sh WINE PREFIX DIST PLANTED_DLL [SCREENSHOT_FOLDER]
# WINE: the wine loader that runs the program, PREFIX its prefix (as for end_to_end.sh);
# PLANTED_DLL: built for the program's architecture.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine=$1 prefix=$2 dist=$3 planted=$4 shots=${5:-}
: "${TMPDIR:?}"
work=$(mktemp -d "$TMPDIR/planted.XXXXXX")
copy=$work/dist-win
cp -r "$dist" "$copy"

names=(version uxtheme msimg32 imm32 comctl32 shell32 shlwapi shcore scrrun dwmapi oleacc
  usp10 msctf propsys winmm userenv dbghelp cryptbase sspicli profapi ntmarta urlmon
  wininet iertutil setupapi windowscodecs rpcrt4 comdlg32)
# Windows takes the known DLLs that the program imports, and the DLLs they import, from
# the system folder whatever lies beside the program; wine has no known DLLs, and its
# own user32, ole32, ... import more than Windows' do (user32 imports version.dll, and
# loads imm32.dll by name as it starts). For those names wine keeps its own order (its
# built-in DLL); every other name is taken from beside the program if anything asks
# for it before the program limited the search, or asks for it by name afterwards.
# (wine's built-in DLLs of the program's architecture, in the tree of the loader's wine)
if x86_64-w64-mingw32-objdump -f "$copy/quendo-setup.exe" | grep -q 'file format pei-i386'; then
  builtins=${wine%/lib/wine/*}/lib/i386-linux-gnu/wine/i386-windows
else
  builtins=${wine%/lib/wine/*}/lib/x86_64-linux-gnu/wine/x86_64-windows
fi
[ -d "$builtins" ] || { echo "planted DLLs: no $builtins"; exit 1; }
imports_of() { x86_64-w64-mingw32-objdump -p "$1" 2>/dev/null | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z'; }
known=" imm32 "
queue=$(imports_of "$copy/quendo-setup.exe")
while [ -n "$queue" ]; do
  next=""
  for dll in $queue; do
    [[ $known == *" ${dll%.dll} "* ]] && continue
    known+="${dll%.dll} "
    next+=" $(imports_of "$builtins/$dll")"
  done
  queue=$next
done
preferred=()
for name in "${names[@]}"; do [[ $known == *" $name "* ]] || preferred+=("$name"); done
for name in "${names[@]}"; do cp "$planted" "$copy/$name.dll"; done
cp "$planted" "$copy/wshom.ocx"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}$(IFS=,; echo "${preferred[*]}"),wshom.ocx=n,b"
echo "planted DLLs: native first: ${preferred[*]} wshom.ocx; kept built in (known DLLs on Windows):$known"
export WINEDEBUG=+loaddll WINE_LOG=$work/wine.log
drive=0
"$here/end_to_end.sh" "$wine" "$prefix" "$copy" $shots || drive=$?

if [ -e "$copy/planted-dll-loads.txt" ]; then
  echo "planted DLLs: loaded from the distribution folder:"
  cat "$copy/planted-dll-loads.txt"
  exit 1
fi
[ "$drive" = 0 ] || exit "$drive"
# Lines like: trace:loaddll:build_module Loaded L"C:\\windows\\system32\\comctl32.dll" at …: builtin
# (a built-in DLL asked for by a name beside the program is reported under that path).
loads=$(grep -a 'Loaded L"' "$WINE_LOG" | tr -d '\r' | sed 's/.*Loaded L"\([^"]*\)".*: \(.*\)$/\1 \2/' |
  sed 's/\\\\/\\/g' | sort -u)
windows_copy=$(printf 'Z:%s' "$copy" | tr / '\\')
if grep -Fi "$windows_copy\\" <<<"$loads" | grep -vi '\\quendo-setup\.exe native$' | grep ' native$'; then
  echo "planted DLLs: the above came from the distribution folder"
  exit 1
fi
seen=0
for name in "${names[@]}" wshom; do
  grep -qi "\\\\$name\.\(dll\|ocx\) " <<<"$loads" && seen=$((seen + 1))
done
echo "planted DLLs: ${#names[@]} names and wshom.ocx beside the program; $seen of them loaded, none from beside it"
