// Programs started on the sandbox machine: detached Linux processes awaited through a
// pidfd, so that a wait returns the moment the program ends. The pidfd is the process's
// native wait handle, for the Qt front end's event loop.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sandbox/beneath.h"

#include "platform/sandbox/commands_log.h"
#include "platform/services.h"

namespace quendo::sandbox {

// Starts `executable` in a session of its own, with no terminal and the standard
// streams on /dev/null, in the working folder of this process, with argv[1] = arguments
// (when not empty) and QUENDO_MACHINE = machine_folder in its environment. Returns at
// once. Fails with run-time error 53 when the file is not there, else with the error
// of system_errors.h (70 when it may not be run, 5 when it is no program). `log`
// receives the outcome once it is known, also when the handle is dropped before the
// program ends.
// With `watch`, the program is given up when nothing changes in its folders for its
// bound: it and every program of its session are killed (progress_watch.h).
struct stall_watch {
    std::vector<descriptor> folders;
    std::chrono::seconds bound;
};
std::unique_ptr<process> start_program(const std::filesystem::path& executable, const text& arguments,
                                       const std::filesystem::path& machine_folder,
                                       std::optional<log_line> log, std::optional<stall_watch> watch = {});

}  // namespace quendo::sandbox
