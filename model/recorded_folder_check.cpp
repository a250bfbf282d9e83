#include "model/recorded_folder_check.h"

#include "model/command_line.h"
#include "model/install_record.h"

namespace quendo {

namespace {

constexpr text_view forbidden_characters = u"\"%<>|*?";

bool is_control(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Windows takes "/" as a level separator as well as "\".
bool has_dot_level(text_view s) {
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t stop = s.find_first_of(u"\\/", start);
        if (stop == text_view::npos) stop = s.size();
        const text_view level = s.substr(start, stop - start);
        if (level == u"." || level == u"..") return true;
        start = stop + 1;
    }
    return false;
}

}  // namespace

bool is_removable_installation_folder(text_view folder, text_view code) {
    const text tail = u"\\" + text(product_folder) + text(code) + u"\\";
    // On a drive: the installation run never records a network folder.
    if (!is_absolute_path(folder) || folder[1] != u':' || folder.size() < 2 + tail.size() ||
        !ends_with_ignoring_case(folder, tail))
        return false;
    for (const char16_t c : folder)
        if (is_control(c) || forbidden_characters.find(c) != text_view::npos) return false;
    return !has_dot_level(folder);
}

}  // namespace quendo
