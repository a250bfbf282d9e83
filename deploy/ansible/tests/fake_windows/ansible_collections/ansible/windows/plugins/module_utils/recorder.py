"""A stand-in for the ansible.windows modules when no Windows host is at hand: it rejects
options the real module does not document, records the arguments a task passes, and
answers as a PC would (QUENDO_FAKE_LISTING: what /list /json /verify prints, empty when
the program is not on the PC; QUENDO_FAKE_RUN_RC: the exit code of an installation or
removal)."""

import json
import os

import yaml
from ansible.module_utils.basic import AnsibleModule


def documented_options(name):
    """The real module's options, each taking any value: AnsibleModule rejects the others."""
    source = os.path.join(os.environ['QUENDO_REAL_WINDOWS_MODULES'], name + '.py')
    with open(source, encoding='utf-8') as module:
        text = module.read()
    documentation = text.split("DOCUMENTATION = r'''", 1)[1].split("'''", 1)[0]
    options = yaml.safe_load(documentation).get('options', {})
    return {'_raw_params' if option == 'free_form' else option:
            {'type': 'raw', 'aliases': declared.get('aliases', [])} for option, declared in options.items()}


def run(name):
    module = AnsibleModule(argument_spec=documented_options(name), supports_check_mode=True)
    params = {key: value for key, value in module.params.items() if value is not None}
    with open(os.environ['QUENDO_FAKE_RECORD'], 'a', encoding='utf-8') as record:
        record.write(json.dumps({'module': name, 'params': params, 'environment': {
            key: value for key, value in os.environ.items() if key.startswith('QUENDO_LOG')}}) + '\n')
    result = {'changed': name in ('win_copy', 'win_file'), 'rc': 0, 'stdout': '', 'stderr': ''}
    argv = params.get('argv') or []
    if name == 'win_command' and '/list' in argv:
        with open(os.environ['QUENDO_FAKE_LISTING'], encoding='utf-8') as listing:
            result['stdout'] = listing.read()
        if not result['stdout']:
            result.update(rc=2, stderr='The system cannot find the file specified.')
    elif name == 'win_command':
        result['rc'] = int(os.environ.get('QUENDO_FAKE_RUN_RC', '0'))
        result['changed'] = result['rc'] == 0
    elif name == 'win_shell':
        result['stdout'] = '2026-12-13 20:00:00\tstart\t...\n2026-12-13 20:00:01\tend\texit code 3 (incomplete)\n'
    result['stdout_lines'] = result['stdout'].splitlines()
    module.exit_json(**result)
