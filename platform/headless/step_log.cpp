#include "platform/headless/step_log.h"

#include <ctime>

namespace quendo {

namespace {

text one_line(text_view s) {
    text out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.substr(i, line_break.size()) == line_break) {
            out += u" | ";
            i += line_break.size() - 1;
        } else if (s[i] == u'\r' || s[i] == u'\n') {
            out += u" | ";
        } else {
            out += s[i] == u'\t' ? u' ' : s[i];
        }
    }
    return out;
}

}  // namespace

void step_log::write(text_view step, text_view outcome) {
    out_.write_line(local_time_now() + u"\t" + one_line(step) + u"\t" + one_line(outcome));
}

text local_time_now() {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "";
    if (const std::tm* local = std::localtime(&now))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", local);
    return from_utf8(stamp);
}

}  // namespace quendo
