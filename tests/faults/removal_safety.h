// What a removal command may name, read the way Windows reads a path, written apart from
// the uninstaller's own check so that the two can disagree.
#pragma once

#include <optional>
#include <set>
#include <vector>

#include "platform/text.h"

namespace quendo::testing {

// The folder as Windows resolves it, its letters folded by the rule Windows compares
// names with, ending in "\": levels split at "\" and "/", empty and "." levels dropped,
// ".." taking the level before it away. Nothing for a path that does not begin with a
// drive: it would depend on the working folder.
inline std::optional<text> resolved_folder(text_view folder) {
    const char16_t drive = fold_case(folder.empty() ? u'\0' : folder[0]);
    if (folder.size() < 3 || drive < u'A' || drive > u'Z' || folder[1] != u':' ||
        (folder[2] != u'\\' && folder[2] != u'/'))
        return std::nullopt;
    std::vector<text> levels;
    text level;
    for (std::size_t i = 3; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != u'\\' && folder[i] != u'/') {
            level += fold_case(folder[i]);
            continue;
        }
        if (level == u"..") {
            if (!levels.empty()) levels.pop_back();
        } else if (!level.empty() && level != u".") {
            levels.push_back(level);
        }
        level.clear();
    }
    text out{drive, u':', u'\\'};
    for (const auto& l : levels) out += l + u"\\";
    return out;
}

// The quoted folder of `command` when it is exactly
// DQ + "C:\WINDOWS\system32\cmd.exe" + DQ + " /d /c rd " + DQ + folder + DQ + " /s /q" with a folder that
// the interpreter takes as written: no quote, no "%" (cmd expands variables even between
// quotes), no control character.
inline std::optional<text> removed_folder(text_view command) {
    constexpr text_view head = u"\"C:\\WINDOWS\\system32\\cmd.exe\" /d /c rd \"";
    constexpr text_view tail = u"\" /s /q";
    if (!command.starts_with(head) || !command.ends_with(tail) || command.size() < head.size() + tail.size())
        return std::nullopt;
    const text_view folder = command.substr(head.size(), command.size() - head.size() - tail.size());
    for (const char16_t c : folder)
        if (c == u'"' || c == u'%' || c < 0x20 || c == 0x7F) return std::nullopt;
    return text(folder);
}

// The folders the everything removal takes whatever the records hold, with the
// environment of the fake and of a fresh sandbox machine.
inline const std::set<text> fixed_folders = {
    u"C:\\Program Files\\ZELK_Numbrel\\Quendo\\",
    u"C:\\Documents and Settings\\All Users\\「开始」菜单\\程序\\Pirlash",
    u"C:\\Program Files\\Common Files\\exreg\\",
    u"C:\\Program Files\\Common Files\\tempex\\",
};

// The removal of a folder only when it is empty: "rd" without "/s".
inline std::optional<text> emptied_folder(text_view command) {
    constexpr text_view head = u"\"C:\\WINDOWS\\system32\\cmd.exe\" /d /c rd \"";
    if (!command.starts_with(head) || !command.ends_with(u"\"") || command.size() < head.size() + 1)
        return std::nullopt;
    const text_view folder = command.substr(head.size(), command.size() - head.size() - 1);
    if (folder.find_first_of(u"\"%") != text_view::npos) return std::nullopt;
    return text(folder);
}

// Yes when every command removes an edition's own folder "\ZELK_NumBrel\Quendo\<code>\"
// for one of `codes` on some drive, or one of `fixed_folders` exactly as given, or is
// the removal of an empty product folder or product parent ("\ZELK_NumBrel\Quendo\",
// "\ZELK_NumBrel\" on some drive).
inline bool names_only_product_folders(const std::vector<text>& commands, const std::vector<text>& codes,
                                       const std::set<text>& fixed_folders = {}) {
    for (const auto& command : commands) {
        if (const auto emptied = emptied_folder(command)) {
            const auto resolved = resolved_folder(*emptied);
            if (!resolved || !(resolved->ends_with(fold_case(u"\\ZELK_NumBrel\\Quendo\\")) ||
                               resolved->ends_with(fold_case(u"\\ZELK_NumBrel\\"))))
                return false;
            continue;
        }
        const auto folder = removed_folder(command);
        if (!folder) return false;
        if (fixed_folders.contains(*folder)) continue;
        const auto resolved = resolved_folder(*folder);
        if (!resolved) return false;
        bool edition_folder = false;
        for (const auto& code : codes)
            edition_folder =
                edition_folder || resolved->ends_with(fold_case(u"\\ZELK_NumBrel\\Quendo\\" + code + u"\\"));
        if (!edition_folder) return false;
    }
    return true;
}

}  // namespace quendo::testing
