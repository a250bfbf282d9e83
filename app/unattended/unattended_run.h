// Installation and removal runs of the unattended mode: the runs the windows run, called
// directly, with every step that changes the machine and every message written to the
// step log instead of shown.
#pragma once

#include <chrono>

#include "app/unattended/exit_status.h"
#include "platform/headless/step_log.h"
#include "platform/services.h"

namespace quendo {

// Each run begins with the start-up step of the windows (the control provisioned into
// the system folder), then waits up to `lock_wait` for another run on the machine to
// end, or gives up with busy; it holds the run lock until it ends. A run-time error
// ends it with run_time_error, its message logged as the windows would show it. A run
// that ends done when the control's registration failed ends with control_unregistered
// instead.

// The installation of `code` with its package from the distribution folder, then the
// verification of the edition (as /verify) against the files the installation copied:
// done only when it is complete.
exit_status install_unattended(services& machine, step_log& log, std::chrono::seconds lock_wait,
                               const text& code);

// The one-edition removal of every recorded folder of `code`, however many other
// folders are recorded. not_there when the edition is not installed.
exit_status uninstall_unattended(services& machine, step_log& log, std::chrono::seconds lock_wait,
                                 const text& code);

// The everything removal.
exit_status uninstall_everything_unattended(services& machine, step_log& log, std::chrono::seconds lock_wait);

}  // namespace quendo
