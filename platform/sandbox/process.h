// Programs started on the sandbox machine: detached Linux processes awaited through a
// pidfd, so that a wait returns the moment the program ends. The pidfd is the process's
// native wait handle, for the Qt front end's event loop.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/sandbox/commands_log.h"
#include "platform/services.h"

namespace quendo::sandbox {

struct program_and_arguments {
    text program;    // without its quotes
    text arguments;  // the rest of the line after the blank that ends the program
    bool operator==(const program_and_arguments&) const = default;
};

// The program at the head of a command line, as Windows reads it: a quoted name up to
// the closing quote, else everything up to the first blank or tab. A line that begins
// with a blank names no program (an empty one).
program_and_arguments split_command_line(text_view line);

// Starts `executable` in a session of its own, with no terminal and the standard
// streams on /dev/null, in the working folder of this process, with argv[1] = arguments
// (when not empty) and QUENDO_MACHINE = machine_folder in its environment. Returns at
// once. Fails with run-time error 53 when the file is not there, 70 when it may not be
// run, 5 for any other reason. `log` receives the outcome once it is known, also when
// the handle is dropped before the program ends.
std::unique_ptr<process> start_program(const std::filesystem::path& executable,
                                       const text& arguments,
                                       const std::filesystem::path& machine_folder,
                                       std::optional<log_line> log);

}  // namespace quendo::sandbox
