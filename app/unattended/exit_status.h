// The exit codes of the unattended mode. Stable: deployment scripts test them.
#pragma once

#include "model/run_outcome.h"

namespace quendo {

enum class exit_status : int {
    done = 0,
    bad_command_line = 1,
    // The edition's package is not in the distribution folder (install, verify), or the
    // edition is not installed (uninstall, verify).
    not_there = 2,
    // The copy or a removal failed: what the windows report as not completed; or the
    // verification found an installation incomplete.
    failed = 3,
    // A run-time error; its number and text are in the log.
    run_time_error = 4,
    // Another installation or removal kept the machine for longer than the wait allows.
    busy = 5,
    // The common-dialog control in the system folder did not register (regsvr32 failed
    // at start-up), or /verify found it missing there or its class registered to
    // another file; the run's own work is done.
    control_unregistered = 6,
    // The copy could not write files that other programs hold open (the exam programs
    // running on the PC): close them, then run the installation again.
    files_in_use = 7,
    // The copy made no progress for the run's bound (a share that hangs, a copy program
    // that crashed): the run ended it and the programs it started.
    copy_stalled = 8,
};

// The exit code of a run that ended with `outcome`. Every outcome is decided here: a
// new one does not compile until it is.
constexpr exit_status exit_status_of(run_outcome outcome) {
    switch (outcome) {
        case run_outcome::done: return exit_status::done;
        // No package folder in the distribution folder: a plain file named like the edition
        // is no package either.
        case run_outcome::package_missing:
        case run_outcome::package_not_folder:
        case run_outcome::not_installed: return exit_status::not_there;
        // The unattended runs always choose; a run without a choice did not do its work.
        case run_outcome::nothing_chosen:
        case run_outcome::copy_failed:
        case run_outcome::files_not_copied:
        case run_outcome::folder_linked:
        case run_outcome::folder_not_ours:
        case run_outcome::removal_incomplete:
        case run_outcome::incomplete: return exit_status::failed;
        case run_outcome::files_in_use: return exit_status::files_in_use;
        case run_outcome::copy_stalled: return exit_status::copy_stalled;
    }
    return exit_status::run_time_error;  // not an outcome of the list above
}

}  // namespace quendo
