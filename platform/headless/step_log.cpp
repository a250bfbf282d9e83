/*
 * Writes one tab-separated line per step, time first, after flattening the step and the outcome so
 * that neither can add a column or a line.
 */
#include "platform/headless/step_log.h"

#include "platform/clock_text.h"

namespace quendo {

namespace {

text one_line(text_view s) {
    text out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A whole line_break sequence is tested before single characters, so it becomes one " | ".
        // A lone CR or LF outside it also becomes " | ".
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
    out_.write_line(date_and_time_text(local_clock()) + u"\t" + one_line(step) + u"\t" + one_line(outcome));
}

}  // namespace quendo
