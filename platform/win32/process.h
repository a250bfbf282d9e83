// Programs started on Windows: a process handle, which is the native wait handle a
// front end watches in its message loop.
#pragma once

#include <chrono>
#include <memory>

#include "platform/services.h"

namespace quendo::win32 {

// Starts `program` with the whole `command_line`, its window hidden, in
// `working_folder`. Returns at once. Fails with run-time error 53 when the program
// is not there, whichever level of its path is missing, else with the error of
// system_errors.h.
std::unique_ptr<process> start_program(const text& program, const text& command_line,
                                       const text& working_folder);

// Starts the program as start_program does, in a job of its own that ends with the
// utility too, and gives it up when nothing in `folder` changes for `stall_bound`: the
// job ends it and every program it started (progress_watch.h).
std::unique_ptr<process> start_watched_program(const text& program, const text& command_line,
                                               const text& working_folder, const text& folder,
                                               std::chrono::seconds stall_bound);

}  // namespace quendo::win32
