"""Decides on the controller, from quendo-setup /list /json /verify, whether a PC needs its
edition installed, repaired or removed. It touches nothing: in check mode it reports the
predicted change, with the editions and folders before and after for --diff."""

import json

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


def plan(listing, code, state):
    """needed, the command line's action and edition, and the before and after texts."""
    editions = listing['editions']
    concerned = [e for e in editions if code == 'all' or e['code'] == code]
    if state == 'present':
        edition = concerned[0]
        needed = not _ready(edition)
        after = ['%s %s (complete)' % (code, f['path']) for f in edition.get('folders', [])] \
            or ['%s (installed, complete)' % code]
        arguments = ['/install', code]
    else:
        needed = any(e.get('folders') for e in concerned)
        after = []
        arguments = ['/uninstall', code]
    return {
        'needed': needed,
        'arguments': arguments,
        'before': _state_lines(concerned),
        'after': after if needed else _state_lines(concerned),
    }


class ActionModule(ActionBase):
    TRANSFERS_FILES = False
    _VALID_ARGS = frozenset(('probe', 'edition', 'state'))

    def run(self, tmp=None, task_vars=None):
        result = super(ActionModule, self).run(tmp, task_vars)
        probe = self._task.args['probe']
        if probe.get('rc') == 5:
            result['failed'] = True
            # Worded as the failed run's message is, for the same exit code.
            result['msg'] = ('quendo-setup /list /json /verify ended with exit code 5 (another installation or '
                             'removal kept the PC busy longer than quendo_wait).\nNothing was run on the PC.')
            return result
        try:
            listing = json.loads(probe.get('stdout', ''))
            decided = plan(listing, self._task.args['edition'], self._task.args['state'])
        except (ValueError, KeyError, IndexError, TypeError) as error:
            result['failed'] = True
            result['msg'] = 'quendo-setup /list /json /verify gave no usable list (exit code %s, %s): %s' % (
                probe.get('rc'), error, (probe.get('stderr') or probe.get('msg') or '').strip())
            return result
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
