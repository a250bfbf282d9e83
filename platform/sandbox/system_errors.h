// Linux error numbers (errno) as the run-time errors of the logic: the sandbox machine's
// counterpart of the Win32 binding's table, answering alike for the same situation.
#pragma once

#include "platform/run_time_error.h"

namespace quendo::sandbox {

// The run-time error number for an errno value.
error_number error_for(int error);

[[noreturn]] void raise_system_error(int error);
// The same for the errno of the call that has just failed.
[[noreturn]] void raise_last_error();

}  // namespace quendo::sandbox
