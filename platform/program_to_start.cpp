/*
 * Splits a command line into its program and arguments, then turns the program into a path. A bare
 * name goes under the system folder, and a last name with no dot gets ".exe".
 */
#include "platform/program_to_start.h"

namespace quendo {

namespace {

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

program_and_arguments split_command_line(text_view line) {
    program_and_arguments out;
    std::size_t end;
    if (!line.empty() && line[0] == DQ) {
        const auto close = line.find(DQ, 1);
        // With no closing quote, the program runs to the end of the line and the arguments are
        // empty.
        end = close == text_view::npos ? line.size() : close + 1;
        out.program = text(line.substr(1, (close == text_view::npos ? line.size() : close) - 1));
    } else {
        end = 0;
        while (end < line.size() && !is_blank(line[end])) ++end;
        out.program = text(line.substr(0, end));
    }
    // Only one blank is skipped; any further blanks stay at the front of the arguments.
    if (end < line.size() && is_blank(line[end])) ++end;
    out.arguments = text(line.substr(end));
    return out;
}

text program_to_start(text_view line, text_view system_folder) {
    text program = split_command_line(line).program;
    if (program.empty()) return {};
    // A bare name is never looked for in the working folder or the program's own.
    if (program.find_first_of(u"\\/:") == text::npos) program = text(system_folder) + u"\\" + program;
    // For example, "notepad" with folder "C:\W" becomes "C:\W\notepad". Its last name, after the
    // final "\", has no dot, so the result is "C:\W\notepad.exe".
    const auto last_name = program.find_last_of(u"\\/:") + 1;
    if (program.find(u'.', last_name) == text::npos) program += u".exe";
    return program;
}

}  // namespace quendo
