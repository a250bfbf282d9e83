// The installation run: one edition's package copied from the distribution folder into
// its own folder under Program Files, with its record and desktop shortcuts. The caller
// holds the machine's run lock.
#pragma once

#include <vector>

#include "installer/install_progress.h"
#include "installer/package_check.h"
#include "model/editions.h"
#include "model/run_outcome.h"
#include "platform/services.h"

namespace quendo {

// The message of a run that installed the edition completely.
inline constexpr text_view installation_done_message = u"安装完成";

struct installation_result : run_result {
    // When the edition is installed: the package's files as the run listed them for its
    // copy, for a verification that follows the run to compare against.
    std::vector<package_file> package;
};

// Installs `chosen` from the package `distribution_folder` + "\" + code: writes the
// installation record, makes the folder, copies the package, waits for the copy and,
// when it is whole, saves the desktop shortcuts. A path the removal would refuse, or
// one that would change a command, is refused with a run-time error before anything
// is made.
installation_result install_edition(services& os, const edition& chosen, const text& distribution_folder,
                                    install_progress& progress);

}  // namespace quendo
