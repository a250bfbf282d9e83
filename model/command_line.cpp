#include "model/command_line.h"

namespace quendo {

text command_prefix(services& os) {
    const text interpreter = os.env_value(u"ComSpec");
    return (interpreter.empty() ? text() : quoted(interpreter)) + u" /d /c";
}

text system_program(services& os, text_view name) {
    const text program = os.system_folder() + u"\\" + text(name);
    if (program.find_first_of(u" \t&|<>^(),;=%\"") != text::npos) raise(error_number::bad_file_name);
    return program;
}

bool is_absolute_path(text_view path) {
    const char16_t letter = fold_case(path.empty() ? u'\0' : path[0]);
    if (path.size() >= 3 && letter >= u'A' && letter <= u'Z' && path.substr(1, 2) == u":\\") return true;
    // "\\server\share", but not the device names "\\.\" and "\\?\".
    if (!path.starts_with(u"\\\\")) return false;
    const auto server_end = path.find(u'\\', 2);
    if (server_end == text_view::npos) return false;
    const text_view server = path.substr(2, server_end - 2);
    const text_view share = path.substr(server_end + 1, path.find(u'\\', server_end + 1) - server_end - 1);
    return !server.empty() && server != u"." && server != u"?" && !share.empty();
}

text quoted(const text& path) {
    if (path.find_first_of(u"\"%") != text::npos) raise(error_number::bad_file_name, path);
    return DQ + path + DQ;
}

}  // namespace quendo
