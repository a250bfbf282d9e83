#!/usr/bin/env bash
# The role's tests must catch the faults they were written against: each is put into a
# copy of deploy/ansible of its own, and the test that should see it must then fail (it
# stops at its first failed check).
#   mutation_check.sh DIST   (the room test runs on a room of 5 PCs here)
# QUENDO_MUTANTS_AT_ONCE mutants are tried beside each other (2): each in a folder of its
# own, with its own PCs, temporary files and Ansible job files, sharing only DIST, which
# they read.
set -euo pipefail
dist=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quendo-mutations.XXXXXX")
trap 'rm -rf "$work"' EXIT
at_once=${QUENDO_MUTANTS_AT_ONCE:-2}
count=0

# mutant NAME FILE OLD NEW TEST...: the copy with OLD replaced by NEW in FILE must fail TEST.
# Started once fewer than at_once others are being tried; its verdict in $work/N/verdict.
mutant() {
  count=$((count + 1))
  while [ "$(jobs -pr | wc -l)" -ge "$at_once" ]; do wait -n || true; done
  try_mutant "$work/$count" "$@" &
}
try_mutant() {
  local folder=$1 name=$2 file=$3 old=$4 new=$5 test=$6
  shift 6
  mkdir "$folder"
  echo "$name" >"$folder/name"
  cp -r "$here" "$folder/ansible"
  /usr/bin/python3 - "$folder/ansible/$file" "$old" "$new" >"$folder/out" 2>&1 <<'PY' || { echo "not applied" >"$folder/verdict"; return; }
import sys
path, old, new = sys.argv[1:]
text = open(path, encoding='utf-8').read()
if text.count(old) != 1:
    sys.exit('mutation check: %r is not once in %s; update the mutant' % (old, path))
open(path, 'w', encoding='utf-8').write(text.replace(old, new))
PY
  if TMPDIR=$folder QUENDO_ROOM_PCS=5 "$folder/ansible/tests/$test" "$@" >"$folder/out" 2>&1; then
    echo "not seen" >"$folder/verdict"
  else
    echo "caught: $(tail -n 1 "$folder/out")" >"$folder/verdict"
  fi
}

mutant "a report column filled from the wrong field" templates/rows.j2 \
  "'incomplete', edition.code, folder.path, folder.installed, package" \
  "'incomplete', edition.code, folder.path, folder.path, package" room_test.sh "$dist"
mutant "single-edition removal never run" roles/quendo_edition/action_plugins/quendo_plan.py \
  "if any(e.get('folders') for e in concerned)" "if code == 'all' and any(e.get('folders') for e in concerned)" \
  room_test.sh "$dist"
mutant "present decided by the record alone" roles/quendo_edition/action_plugins/quendo_plan.py \
  "return bool(folders) and all(f.get('present') and f.get('complete') for f in folders)" "return bool(folders)" \
  room_test.sh "$dist"
mutant "the Windows task always installing QuendoCSS" roles/quendo_edition/tasks/run_windows.yml \
  'argv: "{{ quendo_run_argv }}"' "argv: \"{{ [quendo_program, '/install', 'QuendoCSS'] + quendo_run_argv[3:] }}\"" \
  windows_render.sh
mutant "the missing rows dropped from the report" templates/rows.j2 \
  "set _ = held.append([host, 'missing', edition.code, '', '', package, 'not installed'])" "set _ = none" \
  room_test.sh "$dist"
mutant "quendo_state's choices dropped from the role's declared arguments" roles/quendo_edition/meta/main.yml \
  "        choices: [present, absent]
        default: present" "        default: present" \
  room_test.sh "$dist"
mutant "quendo_exactly removing nothing" roles/quendo_edition/action_plugins/quendo_plan.py \
  "others = [e for e in editions if exactly and" "others = [e for e in editions if False and" \
  room_test.sh "$dist"
wait

# The verdicts in the mutants' order; with one the tests did not see, its test's output.
missed=0
for index in $(seq 1 "$count"); do
  name=$(cat "$work/$index/name")
  verdict=$(cat "$work/$index/verdict" 2>/dev/null || echo "not tried")
  case "$verdict" in
    caught:*) echo "mutation check: '$name' $verdict" ;;
    "not seen") cat "$work/$index/out"; echo "mutation check: the tests did not see '$name'" >&2; missed=1 ;;
    *) cat "$work/$index/out" 2>/dev/null || true; echo "mutation check: '$name' $verdict" >&2; missed=1 ;;
  esac
done
[ "$missed" = 0 ] || exit 1
echo "mutation check: all seven faults caught"
