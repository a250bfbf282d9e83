// commands.log: the machine's record of the programs started on it, one line each:
// the time, the outcome ("started" until it is known, then "exit N", "signal N", or
// "exit ?" when it cannot be learnt; "not found" for a program that is not there, "not
// started" for one that could not be started) and the command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/text.h"

namespace quendo::sandbox {

// Where a logged line lies, so that its outcome can be filled in once known.
struct log_line {
    std::filesystem::path file;
    long long offset = 0;
    std::string head;  // the line's first bytes as written, checked before an update
};

// Appends the line; nothing when the log cannot be written (a run is never stopped by it).
std::optional<log_line> log_command(const std::filesystem::path& file, text_view command_line,
                                    std::string_view outcome);
// Replaces the outcome of a line written before, unless the log was changed under it.
void log_outcome(const log_line& line, std::string_view outcome);

// A started program learns its line from this environment variable, and records its own
// outcome when it ends: the line gets it even when the program that started it has
// ended or died before.
inline constexpr std::string_view log_line_variable = "QUENDO_COMMAND_LOG_LINE";
// The variable's value for a line ("offset head").
std::string log_line_reference(const log_line& line);
// The line in `file` that a value of the variable names; nothing for a malformed one.
std::optional<log_line> find_log_line(const std::filesystem::path& file, std::string_view reference);

}  // namespace quendo::sandbox
