#!/usr/bin/env bash
# The role's Windows tasks without a Windows host: the example inventory's first PC,
# reached locally, with stand-ins for the ansible.windows modules that reject options the
# real modules do not have and record what each task passes. Checked: the command lines
# (edition spelt as quendo-setup spells it, no doubled separators, /wait, /allusers), the
# log's folder made before the run, the failure message, and a room report that runs
# nothing but the read-only list on the PCs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quendo-windows-render.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ANSIBLE_CONFIG=$here/ansible.cfg ANSIBLE_LOCAL_TEMP=$work/ansible-local \
  ANSIBLE_REMOTE_TEMP=$work/ansible-remote ANSIBLE_ASYNC_DIR=$work/ansible-async ANSIBLE_NOCOLOR=1 \
  ANSIBLE_COLLECTIONS_PATH=$here/tests/fake_windows \
  QUENDO_REAL_WINDOWS_MODULES=/usr/lib/python3/dist-packages/ansible_collections/ansible/windows/plugins/modules \
  QUENDO_FAKE_RECORD=$work/record.jsonl QUENDO_FAKE_LISTING=$work/listing.json

fail() { echo "windows render: $*" >&2; exit 1; }

# listing CODE...: what /list /json /verify prints when the PC holds these editions, complete.
listing() {
  /usr/bin/python3 - "$@" >"$work/listing.json" <<'PY'
import json, sys
codes = ['QuendoCSS', 'QuendoCSM', 'QuendoCSB', 'QuendoCTS', 'QuendoCTM', 'QuendoCTB', 'QuendoEnS', 'QuendoEnM', 'QuendoEnB']
print(json.dumps({'format': 1, 'editions': [
    {'code': code, 'caption': '', 'package': True, 'folders': [
        {'path': 'C:\\Program Files\\ZELK_NumBrel\\Quendo\\%s\\' % code, 'installed': '2026-12-13 20:00:00',
         'present': True, 'complete': True, 'problems': []}] if code in sys.argv[1:] else []}
    for code in codes]}))
PY
}
# run NAME EXPECTED-STATUS PLAYBOOK ARGS...: the first PC of the example inventory.
run() {
  local name=$1 expected=$2 status=0
  shift 2
  : >"$work/record.jsonl"
  (cd "$here" && ansible-playbook -i inventory.example.ini --limit exam-pc-01 \
    -e ansible_connection=local -e 'ansible_python_interpreter={{ ansible_playbook_python }}' \
    -e quendo_host_kind=windows "$@") >"$work/$name.out" 2>&1 || status=$?
  [ "$status" = "$expected" ] || { cat "$work/$name.out"; fail "$name: ansible-playbook exited $status, not $expected"; }
}
# calls: one line per module run, "module: arguments" (argv joined by spaces).
calls() {
  /usr/bin/python3 -c '
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    call = json.loads(line)
    params = call["params"]
    shown = " ".join(params["argv"]) if "argv" in params else " ".join(
        "%s=%s" % item for item in sorted(params.items()) if item[0] != "_raw_params")
    print(call["module"] + ": " + shown)' "$work/record.jsonl"
}
expect_calls() {  # name, then the expected calls on stdin
  local expected
  expected=$(cat)
  [ "$(calls)" = "$expected" ] || { cat "$work/$1.out"; diff <(echo "$expected") <(calls); fail "$1: other calls than expected"; }
}

# An edition in another letter case, a distribution folder with a trailing separator, and
# a copy that fails: the PC fails with the exit code, its meaning and the run's lines.
listing QuendoCSS
QUENDO_FAKE_RUN_RC=3 run install 2 install.yml -e quendo_edition=quendoctm -e 'quendo_distribution=C:\QuendoSetup\'
expect_calls install <<'CALLS'
win_command: C:\QuendoSetup\quendo-setup.exe /list /json /verify /allusers /wait 60
win_copy: dest=C:\QuendoSetup\ src=/srv/quendo/dist-win/
win_file: path=C:\QuendoSetup\logs state=directory
win_command: C:\QuendoSetup\quendo-setup.exe /install QuendoCTM /allusers /log C:\QuendoSetup\logs\quendo-setup.log /wait 60
win_shell: 
CALLS
grep -q '"QUENDO_LOG": "C:\\\\QuendoSetup\\\\logs\\\\quendo-setup.log"' "$work/record.jsonl" || fail "install: the log's path is not passed to the log reading"
grep -qx '  *C:\\QuendoSetup\\quendo-setup.exe /install QuendoCTM .* ended with exit code 3 (incomplete, or the copy or a removal failed).' "$work/install.out" ||
  { cat "$work/install.out"; fail "install: no exit code and meaning on a line of the failure"; }
grep -qx '  *2026-12-13 20:00:01  end  exit code 3 (incomplete)' "$work/install.out" ||
  { cat "$work/install.out"; fail "install: the run's log lines are not lines of the failure"; }

# A complete edition is left alone: only the list runs, the distribution is not copied.
listing QuendoCSS
run again 0 install.yml -e quendo_edition=QUENDOCSS
expect_calls again <<'CALLS'
win_command: C:\QuendoSetup\quendo-setup.exe /list /json /verify /allusers /wait 60
CALLS

# A PC without the program yet: the list fails, the distribution is copied, the
# edition installed.
: >"$work/listing.json"
run fresh 0 install.yml -e quendo_edition=QuendoCSS
expect_calls fresh <<'CALLS'
win_command: C:\QuendoSetup\quendo-setup.exe /list /json /verify /allusers /wait 60
win_copy: dest=C:\QuendoSetup\ src=/srv/quendo/dist-win/
win_file: path=C:\QuendoSetup\logs state=directory
win_command: C:\QuendoSetup\quendo-setup.exe /install QuendoCSS /allusers /log C:\QuendoSetup\logs\quendo-setup.log /wait 60
CALLS

# Removal of one edition, with a share for the distribution folder and a longer wait.
listing QuendoCSS
run remove 0 install.yml -e quendo_edition=QuendoCSS -e quendo_state=absent -e quendo_distribution_source= \
  -e '{"quendo_distribution": "\\\\server\\quendo\\dist-win"}' -e quendo_wait=300
expect_calls remove <<'CALLS'
win_command: \\server\quendo\dist-win\quendo-setup.exe /list /json /verify /allusers /wait 300
win_file: path=C:\QuendoSetup\logs state=directory
win_command: \\server\quendo\dist-win\quendo-setup.exe /uninstall QuendoCSS /allusers /log C:\QuendoSetup\logs\quendo-setup.log /wait 300
CALLS

# Arguments refused before anything runs on the PC.
for bad in "quendo_edition=QuendoCCS" "quendo_edition=all" "quendo_distribution=QuendoSetup" "quendo_wait=90000" \
  "quendo_log=logs\\quendo-setup.log" "quendo_log=C:\\logs\\" "quendo_deadline=5" "quendo_busy_retries=-1" "quendo_copy_throttle=0"; do
  run refused 2 install.yml -e quendo_edition=QuendoCSS -e "$bad"
  expect_calls refused </dev/null
  [ "$(grep -c '^    msg: ' "$work/refused.out")" = 1 ] && ! grep -q 'conditional check' "$work/refused.out" ||
    { cat "$work/refused.out"; fail "$bad: not refused in one message"; }
done
run refused 2 install.yml
grep -q "quendo_edition" "$work/refused.out" || fail "no edition: not named in the refusal"

# The room report reads; it copies nothing to the PC.
run report 0 room_report.yml -e "quendo_report_folder=$work/report"
expect_calls report <<'CALLS'
win_command: C:\QuendoSetup\quendo-setup.exe /list /json /verify /allusers /wait 60
CALLS
run report_content 0 room_report.yml -e "quendo_report_folder=$work/report" -e quendo_report_content=true
expect_calls report_content <<'CALLS'
win_command: C:\QuendoSetup\quendo-setup.exe /list /json /verify /content /allusers /wait 60
CALLS
run refused_content 2 room_report.yml -e "quendo_report_folder=$work/report" -e quendo_report_content=maybe
expect_calls refused_content </dev/null

# A record a student wrote: every cell of the CSV stays text in a spreadsheet. A cell a
# formula would start with gets an apostrophe; the install stamp's text formula ="..."
# keeps its quotes doubled, so that nothing in it is evaluated.
/usr/bin/python3 - >"$work/listing.json" <<'PY'
import json
def folder(path, stamp, problems):
    return {'path': path, 'installed': stamp, 'present': True, 'complete': not problems,
            'problems': [{'what': 'missing', 'path': p} for p in problems]}
print(json.dumps({'format': 1, 'editions': [
    {'code': 'QuendoCSS', 'caption': '', 'package': True, 'folders': [
        folder('=HYPERLINK("http://x","y")', '1")&HYPERLINK("http://x")&("', ['@SUM(1)'])]},
    {'code': 'QuendoCTM', 'caption': '', 'package': True, 'folders': [
        folder('-2+3', '2612140428', []), folder('+1', '', []), folder('\tC:\\x', '=1+1', [])]}]}))
PY
run formulas 0 room_report.yml --limit exam-pc-01,localhost -e "quendo_report_folder=$work/report" -e '{"quendo_report_editions": ["QuendoCSS"]}'
/usr/bin/python3 - "$work/report/room-report.csv" <<'PY' || fail "the CSV has a cell a spreadsheet reads as a formula"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline='')))[1:]
# (exam-pc-02, outside the limit, is read by nobody.)
expected = [
    ['exam-pc-02', 'unreachable', '', '', '', '', 'no answer'],
    ['exam-pc-01', 'incomplete', 'QuendoCSS', '\'=HYPERLINK("http://x","y")', '="1"")&HYPERLINK(""http://x"")&("""',
     'yes', 'missing @SUM(1)'],
    ['exam-pc-01', 'extra', 'QuendoCTM', "'\tC:\\x", '="=1+1"', 'yes', 'not asked for'],
    ['exam-pc-01', 'extra', 'QuendoCTM', "'+1", '', 'yes', 'not asked for'],
    ['exam-pc-01', 'extra', 'QuendoCTM', "'-2+3", '="2612140428"', 'yes', 'not asked for']]
if rows != expected:
    sys.exit('CSV rows:\n%s\nexpected:\n%s' % ('\n'.join(map(repr, rows)), '\n'.join(map(repr, expected))))
PY
echo "windows render: command lines, log folder, failure message, refusals and the CSV's text cells checked"
