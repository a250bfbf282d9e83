#!/usr/bin/env bash
# The shipped program starts on Windows XP SP3 and every later Windows, and loads no DLL
# from its own folder before it can limit the search:
#   - every function it imports is listed in shipped_imports.txt with the oldest Windows
#     that has it, and none is later than XP SP3 (a new import fails until it is listed);
#     the list names nothing more (an import the program dropped fails until it goes), so
#     that it stays the program's imports and a function coming back is looked at again;
#   - it imports only from the known DLLs of XP SP3 (known_dlls.txt), which Windows takes
#     from the system folder;
#   - its PE header marks it for XP (subsystem version 5.01; 5.02 for a 64-bit build).
#   tests/win32/check_imports.sh <exe> [<expected subsystem version>]
set -euo pipefail
exe=$1
wanted_subsystem=${2:-5.01}
list=$(dirname "$0")/shipped_imports.txt
known_dlls=" $(sed -e 's/#.*//' "$(dirname "$0")/known_dlls.txt" | xargs) "
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
failed=0
fail() { echo "$exe: $*"; failed=1; }

subsystem=$(awk '/^MajorSubsystemVersion/{major=$2} /^MinorSubsystemVersion/{minor=$2}
  END{printf "%d.%02d", major, minor}' <<<"$headers")
[ "$subsystem" = "$wanted_subsystem" ] ||
  fail "subsystem version $subsystem, not $wanted_subsystem"

# "dll function", one a line, DLL names in lower case.
imports=$(awk '/^\tDLL Name:/{dll=tolower($3); next}
  /^\tvma:/{next} /^$/{dll=""}
  dll!="" && NF>=3 {print dll, $3}' <<<"$headers" | sort -u)
[ -n "$imports" ] || fail "no imports read"

while read -r dll; do
  [[ $known_dlls == *" $dll "* ]] ||
    fail "imports $dll, which is no known DLL: Windows may load it from the program's folder"
done < <(cut -d' ' -f1 <<<"$imports" | uniq)

# Windows versions from the oldest; the program must start on XP SP3.
order=(2000 XP XP-SP1 XP-SP2 XP-SP3 Vista 7 8 8.1 10 11)
rank() { local i; for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done; echo -1; }
xp_sp3=$(rank XP-SP3)
declare -A oldest
while read -r dll function version; do
  oldest["$dll $function"]=$version
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list")

declare -A imported
while read -r dll function; do
  key="$dll $function"
  imported[$key]=1
  version=${oldest[$key]:-}
  if [ -z "$version" ]; then
    fail "imports $dll $function, not in $list: add it with the oldest Windows that has it"
  elif [ "$(rank "$version")" -lt 0 ]; then
    fail "$list: $key: unknown Windows \"$version\" (one of: ${order[*]})"
  elif [ "$(rank "$version")" -gt "$xp_sp3" ]; then
    fail "imports $dll $function, which Windows has only from $version: look it up at run time"
  fi
done <<<"$imports"

while read -r key; do
  [ -n "${imported[$key]:-}" ] || fail "$list: $key is not imported: remove it"
done < <(printf '%s\n' "${!oldest[@]}" | sort)

[ "$failed" = 0 ] || exit 1
echo "$exe: subsystem $subsystem, $(wc -l <<<"$imports") imports, all of Windows XP SP3, from known DLLs only"
