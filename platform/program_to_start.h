// Which program a command line starts, as Windows reads the line: the one rule that both
// bindings' run_hidden follow.
#pragma once

#include "platform/text.h"

namespace quendo {

struct program_and_arguments {
    text program;    // without its quotes
    text arguments;  // the rest of the line after the blank that ends the program
    bool operator==(const program_and_arguments&) const = default;
};

// The program at the head of a command line: a quoted name up to the closing quote (the
// whole rest of the line when there is none), else everything up to the first blank or
// tab. A line that begins with a blank names no program (an empty one).
program_and_arguments split_command_line(text_view line);

// The path of the program that the line starts: its head, a bare name (no folder, no
// drive) taken from `system_folder`, ".exe" added when the last name has no extension.
// Empty when the line names no program.
text program_to_start(text_view line, text_view system_folder);

}  // namespace quendo
