#include "installer/package_check.h"

#include <algorithm>

namespace quendo {

namespace {

char16_t upper_latin(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// File names compare without regard to case, as on Windows: a copy over an older
// installation keeps the older names' case.
bool same_name(text_view a, text_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return upper_latin(x) == upper_latin(y);
           });
}

class comparison {
public:
    comparison(services& os, std::size_t limit) : os_(os), limit_(limit) {}

    // `from` without, `to` with a trailing backslash; `relative` is empty or ends in "\".
    void compare(const text& from, const text& to, const text& relative) {
        auto package = os_.folder_contents(from).value_or(std::vector<folder_entry>{});
        std::sort(package.begin(), package.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        const auto copied = os_.folder_contents(to).value_or(std::vector<folder_entry>{});
        for (const auto& entry : package) {
            if (missing.size() >= limit_) return;
            if (entry.is_folder) {
                compare(from + u"\\" + entry.name, to + entry.name + u"\\", relative + entry.name + u"\\");
                continue;
            }
            const auto there = std::find_if(copied.begin(), copied.end(),
                                            [&](const folder_entry& e) { return same_name(e.name, entry.name); });
            if (there == copied.end() || there->is_folder || there->size != entry.size)
                missing.push_back(relative + entry.name);
        }
    }

    std::vector<text> missing;

private:
    services& os_;
    std::size_t limit_;
};

}  // namespace

std::vector<text> files_not_copied(services& os, const text& package, const text& copy,
                                   std::size_t limit) {
    comparison check(os, limit);
    check.compare(package, copy, {});
    return std::move(check.missing);
}

}  // namespace quendo
