// What the running program asks of its own process: its folder, and a file of its own to
// append lines to (a Linux path).
#pragma once

#include <cstdio>
#include <filesystem>

#include "platform/text.h"

namespace quendo::sandbox {

// The folder of the running executable.
std::filesystem::path folder_of_running_executable();

// Opens the file for appending, made when missing; run-time error 75 when it cannot.
std::FILE* open_for_appending(const text& file);

}  // namespace quendo::sandbox
