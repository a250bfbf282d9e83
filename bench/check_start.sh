#!/usr/bin/env bash
# The start benchmark times the main menu: its program ends with 0 once the menu is
# painted, and never with 0 when the start shows an error instead (here: no ComSpec, so
# the control's copy cannot be started).
set -euo pipefail
start=$1
machines=$(mktemp -d)
trap 'rm -rf "$machines"' EXIT
QUENDO_MACHINE="$machines/usual" "$start"
mkdir -p "$machines/no-comspec"
printf 'windir=C:\\WINDOWS\n' > "$machines/no-comspec/environment"
if QUENDO_MACHINE="$machines/no-comspec" "$start"; then
  echo "a start that showed an error ended as if it had painted the menu" >&2
  exit 1
fi
