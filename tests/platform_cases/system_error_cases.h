// The run-time error that every binding raises for the same failure the system reports:
// the sandbox machine's suite gives each situation as a Linux errno, the Win32 suite
// under wine as a Windows error code, and both check this one table.
#pragma once

#include <vector>

namespace quendo::testing {

enum class system_situation {
    file_not_found,
    path_not_found,  // a folder of the path is missing, or is a file
    access_denied,
    in_use,
    read_only_medium,
    already_exists,
    folder_not_empty,
    name_too_long,
    not_a_program,
    invalid_argument,
    disk_full,
    device_failure,
};

struct system_error_case {
    system_situation situation;
    const char* what;
    int error;
};

inline const std::vector<system_error_case> system_error_cases = {
    {system_situation::file_not_found, "file not found", 53},
    {system_situation::path_not_found, "path not found", 76},
    {system_situation::access_denied, "access denied", 70},
    {system_situation::in_use, "in use by another program", 70},
    {system_situation::read_only_medium, "read-only medium", 70},
    {system_situation::already_exists, "already exists", 75},
    {system_situation::folder_not_empty, "folder not empty", 75},
    {system_situation::name_too_long, "name too long", 52},
    {system_situation::not_a_program, "not a program", 5},
    {system_situation::invalid_argument, "invalid argument", 5},
    {system_situation::disk_full, "disk full", 75},
    {system_situation::device_failure, "device failure", 75},
};

}  // namespace quendo::testing
