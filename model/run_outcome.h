// What an installation, removal or verification run ended with. The windows show the
// run's message; the unattended mode maps the outcome to its exit code. Nobody reads
// the outcome back from the message.
#pragma once

#include "platform/text.h"

namespace quendo {

enum class run_outcome {
    done,                // installed, removed or verified complete: all the run set out to do
    package_not_folder,  // the edition's package in the distribution folder is not a folder
    package_missing,     // the edition's package is not in the distribution folder (any more)
    copy_failed,         // the copy command ended with an exit code other than 0 (1 for a
                         // package without files apart)
    files_not_copied,    // the copy ended 0, but files of the package are not in the folder
    files_in_use,        // the copy failed on files that other programs hold open (running
                         // exam programs), and on nothing else the utility can see
    copy_stalled,        // the copy made no progress for the run's bound: it was ended
    folder_linked,       // a level of the installation folder is a link: nothing is made,
                         // since the removal would refuse whatever the run put there
    folder_not_ours,     // the record is removed; its folder was not the product's and stays
    removal_incomplete,  // something the removal set out to remove is still there
    incomplete,          // the verification found something of the installation wrong
    not_installed,       // the edition has no recorded folder
};

// A run's outcome and the message the windows show for it.
struct run_result {
    run_outcome outcome;
    text message;
};

}  // namespace quendo
