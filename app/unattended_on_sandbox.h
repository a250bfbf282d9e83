// The Linux program's unattended mode: the sandbox machine named by QUENDO_MACHINE (or
// the default one), standard output and error, a log file named by a Linux path. Needs
// no display.
#pragma once

#include <vector>

#include "platform/text.h"

namespace quendo {

// `arguments` without the program name. The process's exit code.
int run_unattended_on_sandbox(const std::vector<text>& arguments);

}  // namespace quendo
