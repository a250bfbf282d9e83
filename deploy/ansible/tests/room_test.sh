#!/usr/bin/env bash
# The role and the room report on simulated PCs: hosts on this machine (local connection),
# each with a sandbox machine of its own, all installing from one distribution folder.
#   room_test.sh DIST     (DIST: the Linux program's distribution folder, build/linux/dist)
# QUENDO_ROOM_PCS sets the room's size (20; at least 5). The PCs with a part to play:
# pc01, which gets a second edition; pc02, whose copy fails until its cause is removed;
# pc03, damaged by a student; pc04, kept busy by another run; the last PC, which holds
# nothing until the report has said so; and, for the report, a PC that is not reachable
# and one whose program cannot read its machine. The first PC of a play also runs the
# play's one check of the arguments (one task more in its recap).
set -euo pipefail
dist=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quendo-room.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ANSIBLE_CONFIG=$here/ansible.cfg ANSIBLE_LOCAL_TEMP=$work/ansible-local \
  ANSIBLE_REMOTE_TEMP=$work/ansible-remote ANSIBLE_ASYNC_DIR=$work/ansible-async ANSIBLE_NOCOLOR=1 ANSIBLE_FORCE_COLOR=0
count=${QUENDO_ROOM_PCS:-20}
pcs=$(seq -f 'pc%02g' 1 "$count")
empty=$(printf 'pc%02d' "$count")
codes="QuendoCSS QuendoCSM QuendoCSB QuendoCTS QuendoCTM QuendoCTB QuendoEnS QuendoEnM QuendoEnB"

fail() { echo "room test: $*" >&2; exit 1; }
but() { grep -vxF -f <(printf '%s\n' "$@") <<<"$pcs"; }  # the PCs but these

{
  echo "[quendo_room]"
  for pc in $pcs; do echo "$pc quendo_machine=$work/$pc quendo_log=$work/logs/$pc/quendo-setup.log"; done
  echo "[quendo_room:vars]"
  echo "ansible_connection=local"
  # The interpreter ansible-playbook runs with, for the modules too: a version manager's
  # shim in PATH would cost seconds on every task of every PC.
  echo "ansible_python_interpreter={{ ansible_playbook_python }}"
  # Each module piped into that interpreter, not written into a temporary folder first:
  # some 10 % less work for the machine on every run. Not in the role's ansible.cfg: over
  # SSH it would turn an unreachable PC's reason in the report into a broken pipe.
  echo "ansible_pipelining=true"
  echo "quendo_distribution=$dist/"
} >"$work/room.ini"
# A PC of the room that does not answer (reached over SSH as the shipped ansible.cfg reaches
# a PC, unpiped: piped, its reason would be a broken pipe), and one whose machine is a
# file, for the report.
: >"$work/not-a-machine"
printf '[quendo_room]\npc-gone ansible_connection=ssh ansible_host=127.0.0.1 ansible_port=9 ansible_pipelining=false\npc-odd ansible_connection=local quendo_machine=%s\n' \
  "$work/not-a-machine" >"$work/odd.ini"

# playbook NAME EXPECTED-STATUS ARGS...: runs it, output in $work/NAME.out.
playbook() {
  local name=$1 expected=$2 status=0
  shift 2
  (cd "$here" && ansible-playbook -i "$work/room.ini" "$@" 9>&-) >"$work/$name.out" 2>&1 || status=$?
  [ "$status" = "$expected" ] || { cat "$work/$name.out"; fail "$name: ansible-playbook exited $status, not $expected"; }
}
# recap RUN PC: "ok=N changed=N failed=N" from the run's PLAY RECAP.
recap() { sed -n "s/^$2 *: \(ok=[0-9]*\) *\(changed=[0-9]*\) .*\(failed=[0-9]*\).*/\1 \2 \3/p" "$work/$1.out"; }
expect_recap() {  # run, wanted (a pattern), pcs...
  local run=$1 wanted=$2 pc
  shift 2
  for pc in "$@"; do
    [[ "$(recap "$run" "$pc")" =~ ^$wanted$ ]] || { cat "$work/$run.out"; fail "$run: $pc has '$(recap "$run" "$pc")', not '$wanted'"; }
  done
}
# reg_value PC CODE KEY: the value in the PC's registry, empty when there is none.
reg_value() {
  QUENDO_MACHINE=$work/$1 "$dist/quendo-wincmd" reg \
    "query \"HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\\$2\"" 2>/dev/null |
    sed -n "s/^ *$3 *REG_SZ *//p" | tr -d '\r'
}
product() { echo "$work/$1/drive_c/Program Files/ZELK_NumBrel/Quendo/$2"; }
desktop() { echo "$work/$1/drive_c/Documents and Settings/All Users/桌面"; }
installed() {  # pc code: files, record and shortcuts there
  [ -f "$(product "$1" "$2")/$2.exe" ] && [ -f "$(product "$1" "$2")/Report/summary.txt" ] &&
    [ "$(reg_value "$1" "$2" path)" = "C:\\Program Files\\ZELK_NumBrel\\Quendo\\$2\\" ] &&
    [ -f "$(desktop "$1")/$2程序.lnk" ] && [ -f "$(desktop "$1")/$2报告.lnk" ]
}
nothing_held() {  # pc: no edition's folder, no record
  [ -z "$(ls -A "$(product "$1" .)" 2>/dev/null)" ] || return 1
  for code in $codes; do [ -z "$(reg_value "$1" "$code" path)" ] || return 1; done
}

# 0. Arguments refused before any PC is read: one line, said once for the play.
refused() {  # name message args...
  local name=$1 message=$2
  shift 2
  playbook "$name" 2 "$@"
  # The message as one line: YAML's wrapping undone, its doubled quotes single.
  [ "$(grep -c '^fatal:' "$work/$name.out")" = 1 ] &&
    tr '\n' ' ' <"$work/$name.out" | sed "s/  */ /g; s/''/'/g" | grep -qF "$message" &&
    ! grep -q 'conditional check\|Run quendo-setup /list\|^ok: \[pc' "$work/$name.out" ||
    { cat "$work/$name.out"; fail "$name: not refused once with '$message' before any PC was read"; }
}
refused refused_state "value of quendo_state must be one of: present, absent, got: Present" \
  install.yml -e quendo_edition=QuendoCSS -e quendo_state=Present
refused refused_log "quendo_log 'setup.log' is not an absolute path to a file" install.yml -e quendo_edition=QuendoCSS -e quendo_log=setup.log
refused refused_string "quendo_report_editions 'QuendoCSS' is not a list of editions" room_report.yml -e quendo_report_editions=QuendoCSS
refused refused_code "quendo_report_editions: 'QuendoCCS' is not an edition" room_report.yml -e '{"quendo_report_editions": ["QuendoCCS"]}'
for pc in $pcs; do nothing_held "$pc" || fail "refused arguments: $pc changed"; done

# 1. Check mode on the empty room predicts an installation everywhere and changes nothing.
playbook predict_install 0 install.yml --check --diff -e quendo_edition=QuendoCSS
expect_recap predict_install "ok=3 changed=1 failed=0" $(but pc01)
expect_recap predict_install "ok=4 changed=1 failed=0" pc01
grep -q '^+QuendoCSS (installed, complete)' "$work/predict_install.out" || { cat "$work/predict_install.out"; fail "check mode: no diff of the editions"; }
for pc in $pcs; do nothing_held "$pc" || fail "check mode: $pc changed"; done

# 2. QuendoCSS on every PC but the last, with pc02's copy made to fail (a file where the
# package has a folder); its log holds an earlier run that the failure must not show.
mkdir -p "$(product pc02 QuendoCSS)" "$work/logs/pc02"
echo "in the way" >"$(product pc02 QuendoCSS)/Report"
printf '2026-01-01 08:00:00\tstart\t/install QuendoCSS\n2026-01-01 08:00:01\tmessage\tan earlier run\n' >"$work/logs/pc02/quendo-setup.log"
playbook install 2 install.yml -e quendo_edition=quendocss --limit "!$empty"
expect_recap install "ok=[0-9]* changed=[12] failed=0" $(but pc02 "$empty")
expect_recap install "ok=[0-9]* changed=0 failed=1" pc02
failure=$(sed -n '/^fatal: \[pc02\]/,/^$/p' "$work/install.out")
grep -q '/install QuendoCSS .* ended with exit code 3 (incomplete, or the copy or a removal failed)\.$' <<<"$failure" || { echo "$failure"; fail "pc02: no exit code and meaning in the failure"; }
grep -qE '^ +[0-9-]+ [0-9:]+  start  /install QuendoCSS' <<<"$failure" || { echo "$failure"; fail "pc02: the run's log lines are not lines of the failure"; }
! grep -q 'an earlier run' <<<"$failure" || { echo "$failure"; fail "pc02: an earlier run's lines in the failure"; }
for pc in $(but pc02 "$empty"); do installed "$pc" QuendoCSS || fail "$pc: QuendoCSS not installed with its record and shortcuts"; done

# 3. The cause removed, the next run repairs pc02 and leaves the others alone.
rm "$(product pc02 QuendoCSS)/Report"
playbook repair 0 install.yml -e quendo_edition=QuendoCSS --limit "!$empty"
expect_recap repair "ok=[0-9]* changed=1 failed=0" pc02
expect_recap repair "ok=3 changed=0 failed=0" $(but pc01 pc02 "$empty")
expect_recap repair "ok=4 changed=0 failed=0" pc01
installed pc02 QuendoCSS || fail "pc02: not repaired"

# 4. A student deletes pc03's program file and shortcuts. The report says so, problems
# first, and every other column as the PC's registry has it.
rm "$(product pc03 QuendoCSS)/QuendoCSS.exe" "$(desktop pc03)"/QuendoCSS*.lnk
playbook report 0 room_report.yml -i "$work/odd.ini" -e "quendo_report_folder=$work/report"
csv=$work/report/room-report.csv
# UTF-8 with a byte-order mark; the install stamp a text formula, never read as a number.
[ "$(head -n 1 "$csv")" = $'\xEF\xBB\xBFhost,status,edition,folder,install stamp,package present,detail' ] || fail "CSV header: $(head -n 1 "$csv")"
row() { printf '"%s",' "$@" | sed 's/,$//'; echo; }
stamp() { reg_value "$1" QuendoCSS installed; }
as_text() { echo "=\"\"$1\"\""; }
folder='C:\Program Files\ZELK_NumBrel\Quendo\QuendoCSS\'
reported=$(tail -n +2 "$csv")
grep -qE '^"pc-gone","unreachable","","","","",".*(refused|unreachable|connect).*"$' <<<"$reported" || { echo "$reported"; fail "report: pc-gone not unreachable with its reason"; }
grep -qE '^"pc-odd","no list","","","","","exit code 4: .*run-time error 75.*"$' <<<"$reported" || { echo "$reported"; fail "report: pc-odd not without a list, with the program's error"; }
grep -qE "^\"pc03\",\"incomplete\",\"QuendoCSS\",\"C:\\\\Program Files\\\\ZELK_NumBrel\\\\Quendo\\\\QuendoCSS\\\\\",\"=\"\"$(stamp pc03)\"\"\",\"yes\",\".*QuendoCSS\\.exe.*\"$" <<<"$reported" ||
  { echo "$reported"; fail "report: pc03 not incomplete with the missing program file first"; }
expected_ready=$(for pc in $(but pc03 "$empty"); do row "$pc" ready QuendoCSS "$folder" "$(as_text "$(stamp "$pc")")" yes ""; done)
expected=$(grep '"pc-gone"' <<<"$reported"
  grep '"pc-odd"' <<<"$reported"
  grep '"pc03"' <<<"$reported"
  row "$empty" "nothing installed" "" "" "" "" "none of QuendoCSS"
  echo "$expected_ready")
[ "$reported" = "$expected" ] || { diff <(echo "$expected") <(echo "$reported"); fail "the report differs from the PCs"; }
[ "$(head -n 1 "$work/report/room-report.md")" = "PCs ready: $((count - 2)) of $((count + 2)) in the room (editions: QuendoCSS)" ] ||
  fail "summary: $(head -n 1 "$work/report/room-report.md")"

# 5. pc04 loses a shortcut too, but another run holds it: the run that repairs pc03 and
# installs on the last PC fails pc04 as busy after its short wait (its verification waits
# for the other run, and gives up).
rm "$(desktop pc04)/QuendoCSS报告.lnk"
exec 8>"$work/pc04/run.lock"
flock 8
playbook busy 2 install.yml -e quendo_edition=QuendoCSS -e quendo_wait=1
expect_recap busy "ok=[0-9]* changed=[12] failed=0" pc03 "$empty"
expect_recap busy "ok=[0-9]* changed=0 failed=1" pc04
sed -n '/^fatal: \[pc04\]/,/^$/p' "$work/busy.out" | grep -q 'ended with exit code 5 (another installation or removal kept the PC busy longer than the wait allows)\.$' ||
  { cat "$work/busy.out"; fail "pc04: not failed as busy"; }
grep -q '^FAILED - RETRYING: \[pc04\]: .* (1 retries left)' "$work/busy.out" || { cat "$work/busy.out"; fail "pc04: not tried again before failing as busy"; }
# Waiting longer than the PC's deadline, it is given up at the deadline.
playbook deadline 2 install.yml -e quendo_edition=QuendoCSS --limit pc04 -e quendo_wait=20 -e quendo_deadline=10
grep -q '^fatal: \[pc04\]: .*' "$work/deadline.out" && tr '\n' ' ' <"$work/deadline.out" | sed 's/  */ /g' | grep -q 'in the expected time frame (10)' ||
  { cat "$work/deadline.out"; fail "pc04: not given up at its deadline"; }
installed pc03 QuendoCSS || fail "pc03: not repaired"
# The report while the other run still holds pc04: busy, not incomplete.
playbook report_busy 0 room_report.yml -e "quendo_report_folder=$work/report" -e quendo_wait=1
grep -q '^| pc04 | busy | .* | another installation or removal kept the PC busy |$' "$work/report/room-report.md" ||
  { cat "$work/report/room-report.md"; fail "report: pc04 not busy while another run holds it"; }
exec 8>&-
playbook report_ready 0 room_report.yml -e "quendo_report_folder=$work/report"
[ "$(head -n 1 "$work/report/room-report.md")" = "PCs ready: $((count - 1)) of $count in the room (editions: QuendoCSS)" ] ||
  fail "summary after the repairs: $(head -n 1 "$work/report/room-report.md")"

grep -q '^| pc04 | incomplete | QuendoCSS | .*QuendoCSS报告.lnk |$' "$work/report/room-report.md" || fail "report: pc04 not incomplete"

# 6. Check mode predicts the removal on every PC and removes nothing.
playbook predict_removal 0 install.yml --check -e quendo_edition=QuendoCSS -e quendo_state=absent
expect_recap predict_removal "ok=3 changed=1 failed=0" $(but pc01)
expect_recap predict_removal "ok=4 changed=1 failed=0" pc01
for pc in $(but pc04); do installed "$pc" QuendoCSS || fail "check mode: $pc lost QuendoCSS"; done

# 7. Removing one edition leaves the other: QuendoCTM stays on pc01.
playbook second 0 install.yml -e quendo_edition=QuendoCTM --limit pc01
# The report: pc01's second edition is extra, not missing on every other PC; counted
# against pc01 only when the room holds exactly its editions; asked for by name (in any
# letter case), it is missing on the others.
summary() { head -n 1 "$work/report/room-report.md"; }
playbook report_extra 0 room_report.yml -e "quendo_report_folder=$work/report"
[ "$(summary)" = "PCs ready: $((count - 1)) of $count in the room (editions: QuendoCSS)" ] || fail "extra: $(summary)"
grep -q '^| pc01 | extra | QuendoCTM | .* | not asked for |$' "$work/report/room-report.md" || { cat "$work/report/room-report.md"; fail "report: pc01's QuendoCTM not extra"; }
playbook report_exactly 0 room_report.yml -e "quendo_report_folder=$work/report" -e quendo_report_exactly=true
[ "$(summary)" = "PCs ready: $((count - 2)) of $count in the room (editions: QuendoCSS, exactly)" ] || fail "exactly: $(summary)"
playbook report_missing 0 room_report.yml -e "quendo_report_folder=$work/report" -e '{"quendo_report_editions": ["quendocss", "QUENDOCTM"]}'
[ "$(summary)" = "PCs ready: 1 of $count in the room (editions: QuendoCSS, QuendoCTM)" ] || fail "missing: $(summary)"
for pc in $(but pc01); do
  grep -q "^| $pc | missing | QuendoCTM |  |  | yes | not installed |\$" "$work/report/room-report.md" || { cat "$work/report/room-report.md"; fail "report: $pc not missing QuendoCTM"; }
done
playbook remove_one 0 install.yml -e quendo_edition=QuendoCSS -e quendo_state=absent
expect_recap remove_one "ok=[0-9]* changed=1 failed=0" $pcs
for pc in $pcs; do
  [ -z "$(reg_value "$pc" QuendoCSS path)" ] && [ ! -e "$(product "$pc" QuendoCSS)" ] || fail "$pc: QuendoCSS not removed"
done
installed pc01 QuendoCTM || fail "pc01: QuendoCTM removed with QuendoCSS"
# With quendo_exactly pc01 is to hold QuendoCSS alone: check mode says that QuendoCTM
# would be removed and removes nothing; the run removes it and installs QuendoCSS.
playbook predict_exactly 0 install.yml --check --diff -e quendo_edition=QuendoCSS -e quendo_exactly=true --limit pc01
expect_recap predict_exactly "ok=4 changed=1 failed=0" pc01
grep -q '^-QuendoCTM C:.*QuendoCTM\\ (complete)$' "$work/predict_exactly.out" && grep -q '^+QuendoCSS (installed, complete)$' "$work/predict_exactly.out" ||
  { cat "$work/predict_exactly.out"; fail "check mode: the removal of pc01's QuendoCTM not predicted"; }
installed pc01 QuendoCTM || fail "check mode: pc01 lost QuendoCTM"
playbook exactly 0 install.yml -e quendo_edition=QuendoCSS -e quendo_exactly=true --limit pc01
expect_recap exactly "ok=[0-9]* changed=1 failed=0" pc01
installed pc01 QuendoCSS && [ -z "$(reg_value pc01 QuendoCTM path)" ] && [ ! -e "$(product pc01 QuendoCTM)" ] ||
  fail "pc01: not left holding QuendoCSS alone"

# 8. Removing everything leaves no record on any PC; where nothing is held, nothing runs.
playbook remove_all 0 install.yml -e quendo_edition=ALL -e quendo_state=absent
expect_recap remove_all "ok=[0-9]* changed=1 failed=0" pc01
expect_recap remove_all "ok=3 changed=0 failed=0" $(but pc01)
for pc in $pcs; do nothing_held "$pc" || fail "$pc: something still recorded"; done
echo "room test: $count PCs: arguments refused once, install predicted, a failed copy repaired, a damaged PC reported and repaired, a busy PC retried, failed and reported busy, every status of the report seen, removals predicted and done, the other editions removed when exactly one is asked for"
