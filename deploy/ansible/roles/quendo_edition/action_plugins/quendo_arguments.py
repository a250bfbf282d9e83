"""Checks the role's arguments for every PC of the play at once, on the controller, before
any PC is read: against the role's declared arguments (in meta/main.yml) and the checks
it cannot state (the role's filters, through the variables that read the arguments). A
refusal is one line, said once; the PCs are named only when not every PC is refused for
the same reason. With report: true, the arguments of the room report's reading (no
edition, no log) and the report's own: its expected editions, exactness and comparison by
content, returned as the facts quendo_report_expected, quendo_report_exactly and
quendo_report_content."""

import os

from ansible.errors import AnsibleError
from ansible.module_utils.common.arg_spec import ArgumentSpecValidator
from ansible.plugins.action import ActionBase
from ansible.template import Templar
from ansible.utils.vars import combine_vars

# vars/main.yml's variables that read the arguments through the filters.
_READ_ALWAYS = ('quendo_folder', 'quendo_seconds', 'quendo_deadline_seconds', 'quendo_retries', 'quendo_throttle')
_READ_FOR_A_RUN = ('quendo_code', 'quendo_log_path')
_RUN_ONLY = ('quendo_edition', 'quendo_state', 'quendo_log')
_REPORT = {'quendo_report_exactly': {'type': 'bool', 'default': False},
           'quendo_report_content': {'type': 'bool', 'default': False}}


def one_line(error):
    """The refusal itself, without the templating's wrapping of it."""
    while getattr(error, 'orig_exc', None) is not None:
        error = error.orig_exc
    return str(getattr(error, 'message', error)).strip().splitlines()[0]


class ActionModule(ActionBase):
    TRANSFERS_FILES = False
    _VALID_ARGS = frozenset(('hosts', 'report'))

    def _options(self, task_vars, report):
        path = os.path.join(task_vars['role_path'], 'meta', 'main.yml')
        options = dict(self._loader.load_from_file(path)['argument_specs']['main']['options'])
        for name in _RUN_ONLY if report else ():
            del options[name]
        return options

    def _refusals(self, variables, options, names):
        """Why these arguments are refused, each reason one line."""
        templar = Templar(loader=self._loader, variables=variables)
        try:
            given = templar.template({name: variables[name] for name in options if name in variables})
        except AnsibleError as error:
            return [one_line(error)]
        refusals = list(ArgumentSpecValidator(options).validate(given, validate_role_argument_spec=True).error_messages)
        for name in names if not refusals else ():
            try:
                templar.template(variables[name])
            except AnsibleError as error:
                refusals.append(one_line(error))
        return refusals

    def run(self, tmp=None, task_vars=None):
        result = super(ActionModule, self).run(tmp, task_vars)
        report = bool(self._task.args.get('report'))
        options = self._options(task_vars, report)
        names = _READ_ALWAYS + (() if report else _READ_FOR_A_RUN)
        hosts = list(self._task.args['hosts'])
        refused = {}
        if report:
            for refusal in self._refusals(task_vars, _REPORT, ('quendo_report_expected',)):
                refused[refusal] = hosts
        for host in hosts:
            # The play's and the role's variables under the PC's own inventory variables
            # and the extra variables, as the PC's tasks will read them.
            variables = combine_vars(task_vars, task_vars['hostvars'].raw_get(host))
            for refusal in self._refusals(variables, options, names):
                refused.setdefault(refusal, []).append(host)
        if refused:
            result['failed'] = True
            result['msg'] = '\n'.join(refusal if len(pcs) == len(hosts) else '%s (%s)' % (refusal, ', '.join(pcs))
                                      for refusal, pcs in refused.items())
        elif report:
            templar = Templar(loader=self._loader, variables=task_vars)
            result['ansible_facts'] = ArgumentSpecValidator(_REPORT).validate(
                {name: templar.template(task_vars.get(name, False)) for name in _REPORT}).validated_parameters
            result['ansible_facts']['quendo_report_expected'] = templar.template(task_vars['quendo_report_expected'])
        return result
