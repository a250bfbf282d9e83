#!/usr/bin/env bash
# The role's tests must catch the faults they were written against: each is put into a
# copy of deploy/ansible, one at a time, and the test that should see it must then fail.
#   mutation_check.sh DIST   (the room test runs on a room of 5 PCs here)
set -euo pipefail
dist=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quendo-mutations.XXXXXX")
trap 'rm -rf "$work"' EXIT

# mutant NAME FILE OLD NEW TEST...: the copy with OLD replaced by NEW in FILE must fail TEST.
mutant() {
  local name=$1 file=$2 old=$3 new=$4
  shift 4
  rm -rf "$work/ansible"
  cp -r "$here" "$work/ansible"
  /usr/bin/python3 - "$work/ansible/$file" "$old" "$new" <<'PY'
import sys
path, old, new = sys.argv[1:]
text = open(path, encoding='utf-8').read()
if text.count(old) != 1:
    sys.exit('mutation check: %r is not once in %s; update the mutant' % (old, path))
open(path, 'w', encoding='utf-8').write(text.replace(old, new))
PY
  if QUENDO_ROOM_PCS=5 "$work/ansible/tests/$@" >"$work/$name.out" 2>&1; then
    cat "$work/$name.out"
    echo "mutation check: the tests did not see '$name'" >&2
    exit 1
  fi
  echo "mutation check: '$name' caught: $(tail -n 1 "$work/$name.out")"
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
mutant "quendo_state's choices dropped from the role's declared arguments" roles/quendo_edition/meta/argument_specs.yml \
  "        choices: [present, absent]
        default: present" "        default: present" \
  room_test.sh "$dist"
mutant "quendo_exactly removing nothing" roles/quendo_edition/action_plugins/quendo_plan.py \
  "others = [e for e in editions if exactly and" "others = [e for e in editions if False and" \
  room_test.sh "$dist"
echo "mutation check: all seven faults caught"
