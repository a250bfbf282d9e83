"""The role's argument checks that its declared arguments cannot make: an edition code in
any letter case, a distribution folder that is absolute on the PC's kind of system, a log
that is a file there, and numbers quendo-setup and the role accept. The room report's
expected editions are checked by the same rule."""

import re

from ansible.errors import AnsibleFilterError
from ansible.module_utils.six import string_types

_WINDOWS_ABSOLUTE = re.compile(r'^([A-Za-z]:[\\/]|\\\\[^\\/]+[\\/][^\\/]+)')


def _fold(name):
    """The name as quendo-setup compares names: each character to its capital, where it
    has one of its own (a capital that is two characters, as of ß, does not count)."""
    return ''.join(c.upper() if len(c.upper()) == 1 else c for c in name)


def _spelt(name, codes):
    """The code as the edition table spells it, or None."""
    return {_fold(code): code for code in codes}.get(_fold(str(name).strip()))


def quendo_code(edition, codes, state):
    """The edition code as quendo-setup spells it, or 'all' (only for removal)."""
    spelt = _spelt(edition, list(codes) + ['all'])
    if spelt is None:
        raise AnsibleFilterError(
            "quendo_edition '%s' is not an edition: use one of %s, or all (with quendo_state absent)"
            % (edition, ', '.join(codes)))
    if spelt == 'all' and state != 'absent':
        raise AnsibleFilterError("quendo_edition all goes only with quendo_state absent")
    return spelt


def quendo_report_codes(editions, codes):
    """The room report's expected editions, each as the edition table spells it."""
    if isinstance(editions, string_types) or not isinstance(editions, (list, tuple)):
        raise AnsibleFilterError(
            "quendo_report_editions '%s' is not a list of editions: write it as a list, "
            "-e '{\"quendo_report_editions\": [\"QuendoCSS\"]}'" % (editions,))
    unknown = [str(name) for name in editions if _spelt(name, codes) is None]
    if unknown:
        raise AnsibleFilterError("quendo_report_editions: %s is not an edition: use %s"
                                 % (', '.join("'%s'" % name for name in unknown), ', '.join(codes)))
    spelt = []
    for name in editions:
        if _spelt(name, codes) not in spelt:
            spelt.append(_spelt(name, codes))
    return spelt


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


def quendo_log_file(path, host_kind):
    """The log: an absolute path on the PC that ends in a file name."""
    path = str(path)
    windows = host_kind == 'windows'
    absolute = _WINDOWS_ABSOLUTE.match(path) if windows else path.startswith('/')
    name = re.split(r'[\\/]' if windows else '/', path)[-1]
    if not absolute or name in ('', '.', '..'):
        raise AnsibleFilterError("quendo_log '%s' is not an absolute path to a file (%s)" % (
            path, 'C:\\...\\quendo-setup.log' if windows else '/.../quendo-setup.log'))
    return path


def quendo_number(value, name, least, most, unit='seconds'):
    """A whole number from least to most, as the variable `name` takes it."""
    try:
        number = int(value)
    except (TypeError, ValueError):
        number = least - 1
    if not least <= number <= most:
        raise AnsibleFilterError("%s '%s' is not a number of %s from %d to %d" % (name, value, unit, least, most))
    return number


class FilterModule(object):
    def filters(self):
        return {'quendo_code': quendo_code, 'quendo_report_codes': quendo_report_codes,
                'quendo_folder': quendo_folder, 'quendo_log_file': quendo_log_file, 'quendo_number': quendo_number}
