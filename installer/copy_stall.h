// How long the package copy may go without progress before the run gives it up: a copy
// from a share that hangs, or an xcopy that crashed into a debugger, would hold the run
// (and the machine's run lock) for ever.
#pragma once

#include <chrono>

#include "platform/services.h"

namespace quendo {

// Five minutes without a file made, written or grown in the installation folder: far
// longer than any pause of a working copy (the largest file of a package from a slow
// share grows all the while). The environment variable QUENDO_COPY_STALL_SECONDS, a
// whole number from 1 to 86400, sets another bound (for a test, or a PC whose copy is
// known to pause longer); any other value is not taken.
std::chrono::seconds copy_stall_bound(services& os);

// The run's message when it gave the copy up.
text copy_stalled_message(std::chrono::seconds bound);

}  // namespace quendo
