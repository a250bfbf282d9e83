// The unattended mode of both programs: reads the command line, opens the log, runs the
// action by calling the runs directly, and gives the exit code.
#pragma once

#include <memory>
#include <vector>

#include "platform/headless/line_output.h"
#include "platform/services.h"

namespace quendo {

// A host's machine() cannot serve the program's folder: a path Windows cannot name would
// be read as another folder. The run ends with exit code 1, the reason in the log.
struct unusable_program_folder {
    text reason;
};

// What each program gives the unattended mode.
class unattended_host {
public:
    virtual ~unattended_host() = default;
    virtual line_output& standard_output() = 0;
    // A no_output where the program has no standard error.
    virtual line_output& standard_error() = 0;
    // The file, opened to append to; a run-time error when it cannot be.
    virtual std::unique_ptr<line_output> open_log(const text& file) = 0;
    // The machine's platform operations, made on first use; may raise a run-time error,
    // or throw unusable_program_folder.
    virtual services& machine() = 0;
};

// `arguments` without the program name, at least one. The process's exit code.
int run_unattended(const std::vector<text>& arguments, unattended_host& host);

}  // namespace quendo
