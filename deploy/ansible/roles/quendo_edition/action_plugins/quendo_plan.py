"""Decides on the controller, from quendo-setup /list /json /verify, whether a PC needs its
edition installed, repaired or removed (with exactly: the PC's other editions removed too,
one run each, before the installation), and whether the distribution is to be copied onto
it first (copy_distribution: the role has one to copy; only for a run, or when the PC gave
no list because the program is not there yet). It touches nothing: in check mode it
reports the predicted change, with the editions and folders before and after for --diff."""

import json

from ansible.module_utils.parsing.convert_bool import boolean
from ansible.plugins.action import ActionBase


def _state_lines(editions):
    """One line per edition held: its folders and whether each is complete."""
    lines = []
    for edition in editions:
        for folder in edition.get('folders', []):
            if not folder.get('present'):
                state = 'folder missing'
            elif folder.get('complete'):
                state = 'complete'
            else:
                state = 'incomplete, %d problems' % len(folder.get('problems', []))
            lines.append('%s %s (%s)' % (edition['code'], folder['path'], state))
    return lines


def _ready(edition):
    folders = edition.get('folders', [])
    return bool(folders) and all(f.get('present') and f.get('complete') for f in folders)


def plan(listing, code, state, exactly=False):
    """needed, the runs (each a command line's action and edition), and the before and
    after texts."""
    editions = listing['editions']
    if state == 'present':
        edition = [e for e in editions if e['code'] == code][0]
        others = [e for e in editions if exactly and e['code'] != code and e.get('folders')]
        concerned = [edition] + others
        runs = [['/uninstall', e['code']] for e in others]
        if not _ready(edition):
            runs.append(['/install', code])
        after = ['%s %s (complete)' % (code, f['path']) for f in edition.get('folders', [])] \
            or ['%s (installed, complete)' % code]
    else:
        concerned = [e for e in editions if code == 'all' or e['code'] == code]
        runs = [['/uninstall', code]] if any(e.get('folders') for e in concerned) else []
        after = []
    return {
        'needed': bool(runs),
        'runs': runs,
        'before': _state_lines(concerned),
        'after': after if runs else _state_lines(concerned),
    }


class ActionModule(ActionBase):
    TRANSFERS_FILES = False
    _VALID_ARGS = frozenset(('probe', 'edition', 'state', 'exactly', 'copy_distribution'))

    def run(self, tmp=None, task_vars=None):
        result = super(ActionModule, self).run(tmp, task_vars)
        probe = self._task.args['probe']
        if probe.get('rc') == 5:
            result['failed'] = True
            # Worded as the failed run's message is, for the same exit code.
            result['msg'] = ('quendo-setup /list /json /verify ended with exit code 5 (another installation or '
                             'removal kept the PC busy longer than the wait allows).\nNothing was run on the PC.')
            return result
        if 'expected time frame' in probe.get('msg', ''):
            result['failed'] = True
            result['msg'] = ('quendo-setup /list /json /verify did not end within quendo_deadline and was given up '
                             '(timed out).\nNothing was run on the PC.')
            return result
        can_copy = boolean(self._task.args.get('copy_distribution', False), strict=False)
        try:
            listing = json.loads(probe.get('stdout', ''))
            decided = plan(listing, self._task.args['edition'], self._task.args['state'],
                           boolean(self._task.args.get('exactly', False), strict=False))
        except (ValueError, KeyError, IndexError, TypeError) as error:
            if can_copy and self._task.args['state'] == 'present':
                # No program to read with yet: the copy puts it there, and the installation
                # follows (it makes the edition complete, whatever the PC held).
                code = self._task.args['edition']
                decided = {'needed': True, 'runs': [['/install', code]], 'before': [],
                           'after': ['%s (installed, complete)' % code]}
            else:
                result['failed'] = True
                result['msg'] = 'quendo-setup /list /json /verify gave no usable list (exit code %s, %s): %s' % (
                    probe.get('rc'), error, (probe.get('stderr') or probe.get('msg') or '').strip())
                return result
        decided['copy_distribution'] = can_copy and decided['needed']
        result.update(decided)
        # The change itself is reported by the run of quendo-setup; in check mode, that run
        # is skipped and this prediction stands for it.
        result['changed'] = decided['needed'] and bool(self._task.check_mode)
        if decided['needed']:
            result['diff'] = {
                'before_header': 'editions before', 'after_header': 'editions after',
                'before': ''.join(line + '\n' for line in decided['before']),
                'after': ''.join(line + '\n' for line in decided['after']),
            }
        return result
