"""The role's argument checks that its declared arguments cannot make: an edition code in
any letter case, a distribution folder that is absolute on the PC's kind of system, and a
wait quendo-setup accepts."""

import re

from ansible.errors import AnsibleFilterError

_WINDOWS_ABSOLUTE = re.compile(r'^([A-Za-z]:[\\/]|\\\\[^\\/]+[\\/][^\\/]+)')


def quendo_code(edition, codes, state):
    """The edition code as quendo-setup spells it, or 'all' (only for removal)."""
    wanted = str(edition).strip().lower()
    spelt = {code.lower(): code for code in list(codes) + ['all']}
    if wanted not in spelt:
        raise AnsibleFilterError(
            "quendo_edition '%s' is not an edition: use one of %s, or all (with quendo_state absent)"
            % (edition, ', '.join(codes)))
    if spelt[wanted] == 'all' and state != 'absent':
        raise AnsibleFilterError("quendo_edition all goes only with quendo_state absent")
    return spelt[wanted]


def quendo_folder(path, host_kind):
    """An absolute folder on the PC without trailing separators (C:\\ gives C:), so that
    joining a separator and a name to it never doubles one."""
    path = str(path)
    if host_kind == 'windows':
        if not _WINDOWS_ABSOLUTE.match(path):
            raise AnsibleFilterError(
                "quendo_distribution '%s' is not an absolute Windows folder (C:\\... or \\\\server\\share)" % path)
        return path.rstrip('\\/')
    if not path.startswith('/'):
        raise AnsibleFilterError("quendo_distribution '%s' is not an absolute path" % path)
    return path.rstrip('/')


def quendo_seconds(wait):
    """The wait for another run on the PC, as quendo-setup's /wait takes it."""
    try:
        seconds = int(wait)
    except (TypeError, ValueError):
        seconds = -1
    if not 0 <= seconds <= 86400:
        raise AnsibleFilterError("quendo_wait '%s' is not a number of seconds from 0 to 86400" % wait)
    return seconds


class FilterModule(object):
    def filters(self):
        return {'quendo_code': quendo_code, 'quendo_folder': quendo_folder, 'quendo_seconds': quendo_seconds}
