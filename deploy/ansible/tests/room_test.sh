#!/usr/bin/env bash
# The role and the room report on 20 simulated PCs: hosts on this machine (local
# connection), each with a sandbox machine of its own, all installing from one
# distribution folder.
#   room_test.sh DIST     (DIST: the Linux program's distribution folder, build/linux/dist)
# 1. QuendoCSS on all 20: each gets its files, record and shortcuts. 2. The same again:
# nothing changes. 3. QuendoCTM, whose copy is made to fail on pc07: pc07 fails with the
# log's last lines, the others succeed. 4. The room report matches each sandbox machine's
# registry. 5. Removing everything leaves no record on any.
set -euo pipefail
dist=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quendo-room.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ANSIBLE_CONFIG=$here/ansible.cfg ANSIBLE_LOCAL_TEMP=$work/ansible-local \
  ANSIBLE_REMOTE_TEMP=$work/ansible-remote ANSIBLE_NOCOLOR=1 ANSIBLE_FORCE_COLOR=0
pcs=$(seq -f 'pc%02g' 1 20)

fail() { echo "room test: $*" >&2; exit 1; }

{
  echo "[quendo_room]"
  for pc in $pcs; do echo "$pc quendo_machine=$work/$pc quendo_log=$work/logs/$pc.log"; done
  echo "[quendo_room:vars]"
  echo "ansible_connection=local"
  echo "ansible_python_interpreter=$(command -v python3)"
  echo "quendo_distribution=$dist"
} >"$work/room.ini"
mkdir -p "$work/logs"

# playbook NAME EXPECTED-STATUS ARGS...: runs it, output in $work/NAME.out.
playbook() {
  local name=$1 expected=$2 status=0
  shift 2
  (cd "$here" && ansible-playbook -i "$work/room.ini" "$@") >"$work/$name.out" 2>&1 || status=$?
  [ "$status" = "$expected" ] || { cat "$work/$name.out"; fail "$name: ansible-playbook exited $status, not $expected"; }
}
# recap PC: "changed=N failed=N" from the last run's PLAY RECAP.
recap() { sed -n "s/^$1 *: .*\(changed=[0-9][0-9]*\).*\(failed=[0-9][0-9]*\).*/\1 \2/p" "$work/$2.out"; }
expect_recap() {  # run wanted pcs...
  local run=$1 wanted=$2 pc
  shift 2
  for pc in "$@"; do
    [ "$(recap "$pc" "$run")" = "$wanted" ] || { cat "$work/$run.out"; fail "$run: $pc has '$(recap "$pc" "$run")', not '$wanted'"; }
  done
}
# reg_value PC CODE KEY: the value in the PC's registry, empty when there is none.
reg_value() {
  QUENDO_MACHINE=$work/$1 "$dist/quendo-wincmd" reg \
    "query \"HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\\$2\"" 2>/dev/null |
    sed -n "s/^ *$3 *REG_SZ *//p" | tr -d '\r'
}
product() { echo "$work/$1/drive_c/Program Files/ZELK_NumBrel/Quendo/$2"; }
desktop() { echo "$work/$1/drive_c/Documents and Settings/setup/桌面"; }

# 1. One run installs QuendoCSS on all 20.
playbook install 0 install.yml -e quendo_edition=QuendoCSS
expect_recap install "changed=1 failed=0" $pcs
for pc in $pcs; do
  [ -f "$(product "$pc" QuendoCSS)/QuendoCSS.exe" ] || fail "$pc: QuendoCSS.exe not installed"
  [ "$(reg_value "$pc" QuendoCSS path)" = 'C:\Program Files\ZELK_NumBrel\Quendo\QuendoCSS\' ] ||
    fail "$pc: no record of QuendoCSS"
  for link in 程序 试卷 报告; do
    [ -f "$(desktop "$pc")/QuendoCSS$link.lnk" ] || fail "$pc: no shortcut QuendoCSS$link.lnk"
  done
done

# 2. Again: nothing changes.
playbook again 0 install.yml -e quendo_edition=QuendoCSS
expect_recap again "changed=0 failed=0" $pcs

# 3. QuendoCTM, with pc07's copy made to fail: a file where the package has a folder.
mkdir -p "$(product pc07 QuendoCTM)"
echo "in the way" >"$(product pc07 QuendoCTM)/FormPaper"
playbook one_fails 2 install.yml -e quendo_edition=QuendoCTM
expect_recap one_fails "changed=1 failed=0" $(grep -vx pc07 <<<"$pcs")
expect_recap one_fails "changed=0 failed=1" pc07
failure=$(sed -n '/^fatal: \[pc07\]/,/^$/p' "$work/one_fails.out")
grep -q 'exit code 3 (the copy or a removal failed)' <<<"$failure" || { echo "$failure"; fail "pc07: no exit code in the failure"; }
grep -q 'xcopy /e /y.*exit code 5' <<<"$failure" || { echo "$failure"; fail "pc07: the log's lines are not in the failure"; }

# 4. The room report: a row for every PC and edition folder it holds, as its registry says.
playbook report 0 room_report.yml -e "quendo_report_folder=$work/report"
csv=$work/report/room-report.csv
[ "$(head -n 1 "$csv")" = "host,edition,folder,install stamp,package present,folder present" ] || fail "CSV header"
expected=$(for pc in $pcs; do
  for code in QuendoCSS QuendoCSM QuendoCSB QuendoCTS QuendoCTM QuendoCTB QuendoEnS QuendoEnM QuendoEnB; do
    folder=$(reg_value "$pc" "$code" path)
    [ -z "$folder" ] || echo "\"$pc\",\"$code\",\"$folder\",\"$(reg_value "$pc" "$code" installed)\",\"yes\""
  done
done)
reported=$(tail -n +2 "$csv" | sed 's/,"[a-z]*"$//')
[ "$reported" = "$expected" ] || { diff <(echo "$expected") <(echo "$reported"); fail "the report differs from the registries"; }
[ "$(grep -c '^| pc' "$work/report/room-report.md")" = 40 ] || fail "Markdown table: not 40 rows"

# 5. Removing everything leaves no record on any PC.
playbook remove 0 install.yml -e quendo_edition=all -e quendo_state=absent
expect_recap remove "changed=1 failed=0" $pcs
for pc in $pcs; do
  for code in QuendoCSS QuendoCTM; do
    [ -z "$(reg_value "$pc" "$code" path)" ] || fail "$pc: $code still recorded"
  done
  [ ! -e "$(product "$pc" QuendoCSS)" ] || fail "$pc: QuendoCSS folder still there"
done
echo "room test: 20 PCs installed, unchanged on a second run, one failure reported, report and removal checked"
