#include "platform/message_lines.h"

#include <algorithm>

namespace quendo {

namespace {

text_view indent_of(text_view line) {
    return line.substr(0, std::min(line.find_first_not_of(u' '), line.size()));
}

// Where to break `rest`, whose line starts with `lead`: after the last backslash that
// keeps the piece within `max_width`, else after the first one; a backslash that ends
// the line is no place to break. npos: no place at all.
std::size_t break_after(text_view lead, text_view rest, int max_width,
                        const std::function<int(text_view)>& width_of) {
    std::size_t chosen = text_view::npos;
    for (std::size_t at = rest.find(u'\\'); at != text_view::npos && at + 1 < rest.size();
         at = rest.find(u'\\', at + 1)) {
        if (chosen != text_view::npos && width_of(text(lead) + text(rest.substr(0, at + 1))) > max_width)
            break;
        chosen = at;
    }
    return chosen;
}

void wrap_line(text_view line, int max_width, const std::function<int(text_view)>& width_of, text& out) {
    const text_view indent = indent_of(line);
    text_view lead;  // the first piece carries its own indent
    text_view rest = line;
    while (width_of(text(lead) + text(rest)) > max_width) {
        const std::size_t at = break_after(lead, rest, max_width, width_of);
        if (at == text_view::npos) break;
        out += lead;
        out += rest.substr(0, at + 1);
        out += line_break;
        rest = rest.substr(at + 1);
        lead = indent;
    }
    out += lead;
    out += rest;
}

}  // namespace

text wrap_message(text_view message, int max_width, const std::function<int(text_view)>& width_of) {
    text out;
    for (std::size_t start = 0;;) {
        const std::size_t end = message.find(line_break, start);
        wrap_line(message.substr(start, end == text_view::npos ? text_view::npos : end - start), max_width,
                  width_of, out);
        if (end == text_view::npos) break;
        out += line_break;
        start = end + line_break.size();
    }
    return out;
}

}  // namespace quendo
