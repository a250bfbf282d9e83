// The verification run: whether each recorded folder of an edition holds its package
// whole, with the edition's desktop shortcuts and record. It changes nothing.
#pragma once

#include <vector>

#include "installer/package_check.h"
#include "model/run_outcome.h"
#include "platform/services.h"

namespace quendo {

// One thing wrong with an installation: `what` is one of
//   missing, size, time      a file of the package is not in the folder, or differs
//   content                  (compared by content) a file of the package holds other
//                            bytes in the folder, or cannot be read
//   extra                    (compared by content) a file or folder (its path ending in
//                            "\") in the folder that the package does not have
//   folder_missing           the recorded folder is not there
//   folder_linked            the recorded folder, or a level of its path, is a link,
//                            a junction or another reparse point: not the product's
//   package_missing          the edition's package is not in the distribution folder
//   shortcut_missing         a desktop shortcut of the edition is not there
//   shortcut_target          a desktop shortcut points elsewhere
//   record                   the installation record lacks the value named by `path`
// and `path` the file, folder, shortcut or record value concerned.
struct installation_problem {
    text what;
    text path;
};

struct verified_folder {
    text path;             // as recorded
    text installed;        // the record's install stamp, as stored
    bool present = false;  // there, with no link at any level
    bool linked = false;   // a level of it is a link: neither present nor looked into
    std::vector<installation_problem> problems;
};

struct edition_verification {
    // done (complete), incomplete, not_installed or package_missing.
    run_outcome outcome = run_outcome::not_installed;
    std::vector<verified_folder> folders;  // in the record's order
};

// The recorded folders of edition `code`, in the record's order, with the record's
// stamp and whether each is there (looked at level by level, no link followed); nothing
// looked at beyond that.
std::vector<verified_folder> recorded_folders_of(services& os, const text& code);

// Verifies every recorded folder of edition `code` against its package in the
// distribution folder: every file there with its size and time of last writing (a
// copy keeps it); `by_content`, every file's bytes too, and what the folder holds
// beyond the package (a file edited with its size and time put back passes the look at
// sizes and times). The desktop shortcuts belong to the edition, not to one folder: each
// must point into one of its recorded folders, and one that does not is listed with
// the first folder.
edition_verification verify_edition(services& os, const text& code, bool by_content = false);

// As above, against `package`, the package's files as an installation run just listed
// them: the package is not listed a second time.
edition_verification verify_edition(services& os, const text& code, const std::vector<package_file>& package);

}  // namespace quendo
