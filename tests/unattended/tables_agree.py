"""The deployment role and the README say the program's exit codes and edition codes.

Usage: tables_agree.py PROGRAM_TABLES ROLE_VARS README

PROGRAM_TABLES prints the program's own tables; the role's quendo_exit_meanings and
quendo_codes, and the README's exit-code table, must say the same, so that neither can
drift from the program.
"""

import re
import subprocess
import sys

import yaml


def program_tables(program):
    lines = subprocess.run([program], check=True, capture_output=True, text=True).stdout.splitlines()
    statuses, codes = [], []
    for line in lines:
        fields = line.split("\t")
        if fields[0] == "exit":
            statuses.append((int(fields[1]), fields[2], fields[3]))
        else:
            codes.append(fields[1])
    return statuses, codes


def readme_exit_rows(readme):
    """The rows of the README's table headed "| exit code |": (number, cells after it)."""
    rows, inside = [], False
    for line in readme.splitlines():
        if line.startswith("| exit code |"):
            inside = True
        elif inside and line.startswith("|---"):
            continue
        elif inside and line.startswith("|"):
            cells = [cell.strip() for cell in line.strip("|").split(" | ")]
            rows.append((int(cells[0]), cells[1:]))
        elif inside:
            break
    return rows


def main(program, role_vars, readme_path):
    statuses, codes = program_tables(program)
    with open(role_vars, encoding="utf-8") as f:
        role = yaml.safe_load(f)
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    faults = []

    program_meanings = {number: meaning for number, _, meaning in statuses}
    if role["quendo_exit_meanings"] != program_meanings:
        faults.append(f"the role's quendo_exit_meanings {role['quendo_exit_meanings']}\n"
                      f"  are not the program's {program_meanings}")
    if role["quendo_codes"] != codes:
        faults.append(f"the role's quendo_codes {role['quendo_codes']} are not the program's {codes}")

    rows = readme_exit_rows(readme)
    if [number for number, _ in rows] != [number for number, _, _ in statuses]:
        faults.append(f"the README's exit codes {[n for n, _ in rows]} are not the program's "
                      f"{[n for n, _, _ in statuses]}")
    for (number, cells), (_, word, meaning) in zip(rows, statuses):
        if len(cells) < 2 or cells[0] != f"`{word}`" or not cells[1].startswith(meaning):
            faults.append(f"the README's row of exit code {number} is not `{word}` | {meaning}...: {cells}")

    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
