#!/usr/bin/env bash
# The computer room's figures, printed as rows of the benchmark table:
#   bench/room.sh DIST WORK ROUNDS
# DIST: the Linux program's distribution folder; WORK: an empty folder on the build's disk.
# 1. The Ansible role on 30 simulated PCs (local connection, a sandbox machine each) with
#    -f 10: the installation, the idempotent re-run and the room report, and the tasks run
#    per PC (ok and changed in the recap) on the re-run.
# 2. quendo-setup /verify of an installed 20,000-file / 200 MB package against two metadata
#    walks of the same trees (find printing size and time), and /verify /content against
#    diff -rq of the package and the installed folder, alternately, ROUNDS rounds.
set -euo pipefail
dist=$(cd "$1" && pwd)
work=$(cd "$2" && pwd)
rounds=$3
here=$(cd "$(dirname "$0")/.." && pwd)
ansible=$here/deploy/ansible
now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { r = sprintf("%.3f", r); printf "%s | %s | %s", r, g, (r + 0 <= g ? "met" : "missed") }'; }
seconds() { awk -v s="$1" 'BEGIN { printf "%.1f s", s }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f ms", s * 1000 }'; }

# 1. The room.
export ANSIBLE_CONFIG=$ansible/ansible.cfg ANSIBLE_LOCAL_TEMP=$work/ansible-local \
  ANSIBLE_REMOTE_TEMP=$work/ansible-remote ANSIBLE_NOCOLOR=1
{
  echo "[quendo_room]"
  for pc in $(seq -f 'pc%02g' 1 30); do echo "$pc quendo_machine=$work/room/$pc quendo_log=$work/room/logs/$pc.log"; done
  echo "[quendo_room:vars]"
  echo "ansible_connection=local"
  # The interpreter ansible-playbook runs with, for the modules too: a version manager's
  # shim in PATH would cost seconds on every task of every PC.
  echo "ansible_python_interpreter={{ ansible_playbook_python }}"
  echo "quendo_distribution=$dist"
} >"$work/room.ini"
timed_play() {  # name playbook args...: seconds, output in $work/name.out
  local name=$1 start
  shift
  start=$(now)
  (cd "$ansible" && ansible-playbook -f 10 -i "$work/room.ini" "$@") >"$work/$name.out" 2>&1 ||
    { cat "$work/$name.out" >&2; echo "bench/room.sh: $name failed" >&2; exit 1; }
  awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }'
}
install_time=$(timed_play install install.yml -e quendo_edition=QuendoCSS)
rerun_time=$(timed_play rerun install.yml -e quendo_edition=QuendoCSS)
report_time=$(timed_play report room_report.yml -e "quendo_report_folder=$work/report")
grep -q '^PCs ready: 30 of 30' "$work/report/room-report.md" || { echo "bench/room.sh: not every PC ready" >&2; exit 1; }
tasks_install=$(sed -n 's/^pc[0-9]* *: ok=\([0-9]*\).*/\1/p' "$work/install.out" | sort -n | tail -n 1)
# (pc01 also runs the play's one check of every PC's arguments, on the controller.)
tasks_rerun=$(sed -n 's/^pc\(0[2-9]\|[1-9][0-9]\) *: ok=\([0-9]*\).*/\2/p' "$work/rerun.out" | sort -n | tail -n 1)

# 2. /verify of 20,000 files: the demo package's files, and 20,000 of 10 kB in 100 folders.
mkdir -p "$work/verify"
cp -r "$dist" "$work/verify/dist"
/usr/bin/python3 - "$work/verify/dist/QuendoCSS" <<'PY'
import os, sys
for folder in range(100):
    path = os.path.join(sys.argv[1], 'data', '资料%02d' % folder)
    os.makedirs(path)
    for number in range(200):
        with open(os.path.join(path, '文件%03d.bin' % number), 'wb') as file:
            file.write(os.urandom(10000))
PY
machine=$work/verify/machine
QUENDO_MACHINE=$machine "$work/verify/dist/quendo-setup" /install QuendoCSS /log "$work/verify/install.log"
installed="$machine/drive_c/Program Files/ZELK_NumBrel/Quendo/QuendoCSS"
: >"$work/verify/rounds"
for _ in $(seq 0 "$rounds"); do  # round 0 warms the caches
  start=$(now)
  QUENDO_MACHINE=$machine "$work/verify/dist/quendo-setup" /verify QuendoCSS /log "$work/verify/verify.log"
  middle=$(now)
  find "$work/verify/dist/QuendoCSS" -printf '%s %T@ %p\n' >/dev/null
  find "$installed" -printf '%s %T@ %p\n' >/dev/null
  walked=$(now)
  QUENDO_MACHINE=$machine "$work/verify/dist/quendo-setup" /verify QuendoCSS /content /log "$work/verify/verify.log"
  compared=$(now)
  diff -rq "$work/verify/dist/QuendoCSS" "$installed"
  echo "$start $middle $walked $compared $(now)" >>"$work/verify/rounds"
done
tail -n +2 "$work/verify/rounds" |
  awk '{ print $2 - $1, $3 - $2, ($2 - $1) / ($3 - $2), $4 - $3, $5 - $4, ($4 - $3) / ($5 - $4) }' >"$work/verify/times"
verify_ours=$(cut -d' ' -f1 "$work/verify/times" | median)
verify_find=$(cut -d' ' -f2 "$work/verify/times" | median)
verify_ratio=$(cut -d' ' -f3 "$work/verify/times" | median)
content_ours=$(cut -d' ' -f4 "$work/verify/times" | median)
content_diff=$(cut -d' ' -f5 "$work/verify/times" | median)
content_ratio=$(cut -d' ' -f6 "$work/verify/times" | median)

cat <<ROWS
| the role on 30 simulated PCs, \`-f 10\`: installing QuendoCSS (for information) | $(seconds "$install_time") | | | | |
| the role on those 30 PCs: the idempotent re-run (for information) | $(seconds "$rerun_time") | | | | |
| the room report of those 30 PCs (for information) | $(seconds "$report_time") | | | | |
| tasks run per PC (ok and changed): the installation $tasks_install, the re-run vs 3 | $tasks_rerun | 3 | $(verdict "$(awk -v t="$tasks_rerun" 'BEGIN { print t / 3 }')" 1) |
| \`quendo-setup /verify\` of the installed 20,000-file / 200 MB package vs two \`find\` walks printing size and time, $rounds rounds | $(ms "$verify_ours") | $(ms "$verify_find") | $(verdict "$verify_ratio" 1.5) |
| \`quendo-setup /verify /content\` of that package (every file's bytes, and what was added) vs \`diff -rq\` of the package and the installed folder, $rounds rounds | $(ms "$content_ours") | $(ms "$content_diff") | $(verdict "$content_ratio" 1) |
ROWS
