// Installation and removal runs driven headless: the forms of the utility, from the
// start-up step on, clicked as a user would click them, with every message and every
// step that changes the machine written to the step log instead of shown.
#pragma once

#include <chrono>

#include "app/unattended/exit_status.h"
#include "platform/headless/step_log.h"
#include "platform/services.h"

namespace quendo {

// Each run waits up to `lock_wait` for another one on the machine to end, then gives up
// with busy. A run-time error ends it with run_time_error.
// A run that ends done when the control's registration at start-up failed ends with
// control_unregistered instead.

// The start-up step, then the installation run of `code` with its package from the
// distribution folder, then the verification of the edition (as /verify): done only
// when it is complete. not_there when the install list does not show the edition.
exit_status install_unattended(services& machine, step_log& log, std::chrono::seconds lock_wait,
                               const text& code);

// The start-up step, then the one-edition removal of every recorded folder of `code`,
// however many other folders are recorded.
// not_there when the edition is not listed.
exit_status uninstall_unattended(services& machine, step_log& log, std::chrono::seconds lock_wait,
                                 const text& code);

// The start-up step, then the everything removal.
exit_status uninstall_everything_unattended(services& machine, step_log& log, std::chrono::seconds lock_wait);

}  // namespace quendo
