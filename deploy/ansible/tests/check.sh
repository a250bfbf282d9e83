#!/usr/bin/env bash
# The playbooks and the role's Windows tasks pass ansible-playbook's syntax check and,
# where it is installed, ansible-lint.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/tmp}/quendo-ansible-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ANSIBLE_CONFIG=$PWD/ansible.cfg ANSIBLE_LOCAL_TEMP=$work/local HOME=$work
for playbook in install.yml room_report.yml tests/windows_tasks.yml; do
  ansible-playbook --syntax-check -i inventory.example.ini "$playbook"
done
if command -v ansible-lint >/dev/null; then
  ansible-lint --offline install.yml room_report.yml tests/windows_tasks.yml roles/quendo_edition
else
  echo "ansible-lint is not installed: lint skipped"
fi
