// What a copy that ended with an error left undone, as the utility finds it by looking at
// the installed folder itself: xcopy's own report is in the system's language, and it
// stops at the first file it cannot write.
#pragma once

#include <vector>

#include "installer/package_check.h"
#include "model/run_outcome.h"
#include "model/run_progress.h"
#include "platform/services.h"

namespace quendo {

// After a copy of the package into `install_dir` that ended with an error: compares the
// package with the folder, notes each file that did not arrive as a line of the run's log,
// with what keeps it from being written where that can be told (a folder in its way, no
// access, another program holding it open), and gives the run's outcome: files_in_use
// when what the copy could not write is held open by other programs and nothing else
// stands in the way, else copy_failed.
run_outcome failed_copy_outcome(run_progress& progress, services& os, const std::vector<package_file>& files,
                                const text& install_dir);

}  // namespace quendo
