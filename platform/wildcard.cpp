/*
 * Matches a name against a pattern in one left-to-right pass that remembers only the last star,
 * going back to it on a mismatch instead of recursing.
 */
#include "platform/wildcard.h"

#include "platform/text.h"

namespace quendo {

bool matches_wildcard(text_view name, text_view pattern) {
    if (pattern == u"*.*") pattern = u"*";
    std::size_t n = 0, p = 0;
    std::size_t star = text_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || fold_case(pattern[p]) == fold_case(name[n]))) {
            ++p;
            ++n;
        } else if (star != text_view::npos) {
            // On a mismatch the last star takes one more name character, and matching starts again
            // just after that star.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

bool is_wildcard(text_view name) { return name.find_first_of(u"*?") != text_view::npos; }

}  // namespace quendo
