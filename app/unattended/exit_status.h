// The exit codes of the unattended mode. Stable: deployment scripts test them.
#pragma once

#include <cstddef>
#include <iterator>

#include "model/run_outcome.h"

namespace quendo {

// The one list of the exit statuses: name, number, the word the log's last line gives
// it, and its meaning as the usage, the README and the deployment role say it. Expanded
// below for the names and the lookups. A new status is one more line here.
//
// not_there: the edition's package is not in the distribution folder (install, verify),
//   or the edition is not installed (uninstall, verify).
// failed: the copy or a removal failed (what the windows report as not completed), or
//   the verification found an installation incomplete.
// run_time_error: its number and text are in the log; also standard output or the log
//   that could not be written.
// busy: another installation or removal kept the machine longer than /wait allows.
// control_unregistered: the common-dialog control in the system folder did not register
//   at start-up (regsvr32 failed), or /verify found it missing there or its class
//   registered to another file; the run's own work is done.
// files_in_use: the files the copy did not write are held open by other programs (the
//   exam programs running on the PC): close them, then run the installation again.
// copy_stalled: the copy made no progress for the run's bound (a share that hangs, a
//   copy program that crashed): the run ended it and the programs it started.
#define QUENDO_EXIT_STATUSES(X)                                                                        \
    X(done, 0, u"done", u"done; for /verify, complete")                                                \
    X(bad_command_line, 1, u"bad command line",                                                        \
      u"bad command line, or a program folder Windows cannot name")                                    \
    X(not_there, 2, u"not there", u"package not in the distribution folder, or edition not installed") \
    X(failed, 3, u"failed", u"incomplete, or the copy or a removal failed")                            \
    X(run_time_error, 4, u"run-time error",                                                            \
      u"run-time error, or standard output or the log could not be written")                           \
    X(busy, 5, u"another run is busy",                                                                 \
      u"another installation or removal kept the PC busy longer than the wait allows")                 \
    X(control_unregistered, 6, u"the control is not registered",                                       \
      u"the common-dialog control is not registered (a damaged comdlg32.ocx)")                         \
    X(files_in_use, 7, u"files in use: close the exam programs on the PC",                             \
      u"files in use: the copy could not write files other programs hold open; close the exam "        \
      u"programs on the PC")                                                                           \
    X(copy_stalled, 8, u"the copy made no progress and was stopped",                                   \
      u"the copy made no progress for its bound and was stopped (a share that hangs, a copy that crashed)")

enum class exit_status : int {
#define QUENDO_EXIT_STATUS_NAME(name, number, word, meaning) name = number,
    QUENDO_EXIT_STATUSES(QUENDO_EXIT_STATUS_NAME)
#undef QUENDO_EXIT_STATUS_NAME
};

// One status of the list, for whatever reads them all (the usage, the tests).
struct exit_status_entry {
    exit_status status;
    text_view word;
    text_view meaning;
};

inline constexpr exit_status_entry exit_statuses[] = {
#define QUENDO_EXIT_STATUS_ENTRY(name, number, word, meaning) {exit_status::name, word, meaning},
    QUENDO_EXIT_STATUSES(QUENDO_EXIT_STATUS_ENTRY)
#undef QUENDO_EXIT_STATUS_ENTRY
};

// Read in the order written: a status number given twice would make two meanings of one code.
constexpr bool numbers_ascending() {
    for (std::size_t i = 1; i < std::size(exit_statuses); ++i)
        if (exit_statuses[i - 1].status >= exit_statuses[i].status) return false;
    return true;
}
static_assert(numbers_ascending(), "the exit statuses are listed once each, in ascending numbers");

// The word the log gives `status`.
constexpr text_view word_of(exit_status status) {
    switch (status) {
#define QUENDO_EXIT_STATUS_WORD(name, number, word, meaning) \
    case exit_status::name: return word;
        QUENDO_EXIT_STATUSES(QUENDO_EXIT_STATUS_WORD)
#undef QUENDO_EXIT_STATUS_WORD
    }
    return {};
}

// The exit code of a run that ended with `outcome`. Every outcome is decided here: a
// new one does not compile until it is.
constexpr exit_status exit_status_of(run_outcome outcome) {
    switch (outcome) {
        case run_outcome::done: return exit_status::done;
        // No package folder in the distribution folder: a plain file named like the edition
        // is no package either.
        case run_outcome::package_missing:
        case run_outcome::package_not_folder:
        case run_outcome::not_installed: return exit_status::not_there;
        case run_outcome::copy_failed:
        case run_outcome::files_not_copied:
        case run_outcome::folder_linked:
        case run_outcome::folder_not_ours:
        case run_outcome::removal_incomplete:
        case run_outcome::incomplete: return exit_status::failed;
        case run_outcome::files_in_use: return exit_status::files_in_use;
        case run_outcome::copy_stalled: return exit_status::copy_stalled;
    }
    return exit_status::run_time_error;  // not an outcome of the list above
}

}  // namespace quendo
