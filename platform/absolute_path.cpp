/*
 * Decides whether a path is rooted, with "\" and "/" both counting at every level: either a drive
 * letter, colon and separator, or two separators, a non-empty server other than "." or "?", a
 * separator and a non-empty share.
 */
#include "platform/absolute_path.h"

namespace quendo {

namespace {

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

// The position of the first separator at or after `from`; the end when there is none.
std::size_t next_separator(text_view path, std::size_t from) {
    while (from < path.size() && !is_separator(path[from])) ++from;
    return from;
}

}  // namespace

bool is_drive_rooted(text_view path) {
    if (path.size() < 3) return false;
    const char16_t letter = fold_case(path[0]);
    return letter >= u'A' && letter <= u'Z' && path[1] == u':' && is_separator(path[2]);
}

bool is_absolute_path(text_view path) {
    if (is_drive_rooted(path)) return true;
    if (path.size() < 2 || !is_separator(path[0]) || !is_separator(path[1])) return false;
    const std::size_t server_end = next_separator(path, 2);
    // No separator after the server, as in "\\srv", leaves no share level, so the path is not
    // absolute.
    if (server_end == path.size()) return false;
    const text_view server = path.substr(2, server_end - 2);
    const text_view share =
        path.substr(server_end + 1, next_separator(path, server_end + 1) - server_end - 1);
    // Example: "\\srv\share\x" gives server "srv" and share "share" and passes; "\\.\C:" and
    // "\\?\C:" fail on the server; "\\srv\\x" fails on its empty share.
    return !server.empty() && server != u"." && server != u"?" && !share.empty();
}

}  // namespace quendo
