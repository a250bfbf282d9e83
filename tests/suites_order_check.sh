#!/bin/sh
# Configures the project once more with the binding's test suites added in the other
# order and checks that the same test programs are built.
# Usage: suites_order_check.sh SOURCE BUILD CMAKE NINJA "SUITES;REVERSED" -DOPTION=... ...
set -eu
source=$1 build=$2 cmake=$3 ninja=$4 suites=$5
shift 5
other=$(mktemp -d)
trap 'rm -rf "$other"' EXIT
"$cmake" -S "$source" -B "$other" -G Ninja -DCMAKE_MAKE_PROGRAM="$ninja" \
  -DQUENDO_TEST_SUITES="$suites" "$@" >"$other/configure.log" 2>&1 || {
  cat "$other/configure.log" >&2
  exit 1
}
programs() { "$ninja" -C "$1" -t targets all | grep 'EXECUTABLE_LINKER' | cut -d: -f1 | grep '^tests/' | sort; }
programs "$build" >"$other/as_built"
programs "$other" >"$other/reversed"
if ! diff "$other/as_built" "$other/reversed"; then
  echo "the test programs differ when the suites are added as: $suites" >&2
  exit 1
fi
echo "$(wc -l <"$other/as_built") test programs, whatever the suites' order"
