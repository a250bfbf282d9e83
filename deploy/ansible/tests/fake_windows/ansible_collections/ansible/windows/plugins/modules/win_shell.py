#!/usr/bin/python
from ansible_collections.ansible.windows.plugins.module_utils.recorder import run

if __name__ == '__main__':
    run('win_shell')
