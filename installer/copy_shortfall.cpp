#include "installer/copy_shortfall.h"

#include <algorithm>

namespace quendo {

namespace {

// The most files a failed copy notes; a package copied into the wrong place entirely
// would otherwise fill the log with thousands of lines.
constexpr std::size_t files_noted_at_most = 100;

text_view difference_text(file_difference what) {
    switch (what) {
        case file_difference::missing: return u"not copied: missing";
        case file_difference::size: return u"not copied: another size";
        case file_difference::time: return u"not copied: another time of last writing";
    }
    return {};
}

text_view obstacle_text(write_obstacle obstacle) {
    switch (obstacle) {
        case write_obstacle::folder: return u"a folder is in its way";
        case write_obstacle::no_access: return u"no access: this account may not write it";
        case write_obstacle::in_use:
            return u"in use: another program holds it open (close the exam programs on the PC)";
        case write_obstacle::none: break;
    }
    return {};
}

}  // namespace

run_outcome failed_copy_outcome(run_progress& progress, services& os, const std::vector<package_file>& files,
                                const text& install_dir) {
    // xcopy keeps each file's time of last writing: a file of the right size but another
    // time is one it did not write (a running program's, say, that it could not replace).
    const auto differences =
        package_differences(os, files, install_dir, files_noted_at_most + 1, compared::sizes_and_times);
    if (differences.empty()) {
        progress.note(u"files not copied", u"none found: every file of the package is in " + install_dir);
        return run_outcome::copy_failed;
    }
    bool in_use = false, other_obstacle = false;
    for (std::size_t i = 0; i < std::min(differences.size(), files_noted_at_most); ++i) {
        const text path = install_dir + differences[i].path;
        const write_obstacle obstacle = os.obstacle_to_writing(path);
        (obstacle == write_obstacle::in_use ? in_use : other_obstacle) |= obstacle != write_obstacle::none;
        text outcome(difference_text(differences[i].what));
        if (obstacle != write_obstacle::none) outcome += u"; " + text(obstacle_text(obstacle));
        progress.note(u"file " + path, outcome);
    }
    if (differences.size() > files_noted_at_most)
        progress.note(u"files not copied",
                      u"more than " + decimal(files_noted_at_most) + u": the first are listed");
    // xcopy stops at the first file it cannot write: the files after it are missing only
    // because of it, and closing the programs that hold it lets a repair run through.
    return in_use && !other_obstacle ? run_outcome::files_in_use : run_outcome::copy_failed;
}

}  // namespace quendo
