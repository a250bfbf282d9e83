// The utility on the default sandbox machine with the Qt front end: the Linux program's
// whole run, shared with the start benchmark so that both measure the same start.
#pragma once

namespace quendo {

// Needs the QApplication. Starts the utility and runs until it ends; the exit status.
int run_utility_on_sandbox();

}  // namespace quendo
