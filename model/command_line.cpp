/*
 * Composes pieces of a command line for the command interpreter, raising error 52 on any path that
 * would change what the line says.
 */
#include "model/command_line.h"

namespace quendo {

text command_prefix(services& os) {
    const text interpreter = os.env_value(u"ComSpec");
    return (interpreter.empty() ? text() : quoted(interpreter)) + u" /d /c";
}

text system_program(services& os, text_view name) {
    const text program = os.system_folder() + u"\\" + text(name);
    // The name is searched too, so a caller's name holding one of these characters also raises.
    if (program.find_first_of(u" \t&|<>^(),;=%\"") != text::npos) raise(error_number::bad_file_name);
    return program;
}

text quoted(const text& path) {
    if (path.find_first_of(u"\"%") != text::npos) raise(error_number::bad_file_name, path);
    return DQ + path + DQ;
}

}  // namespace quendo
