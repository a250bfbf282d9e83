/*
 * Reads Windows path texts without touching any file system. absolute_path resolves a text against
 * a working folder into a drive and a list of names, and to_text writes such a path back.
 * split_last_name cuts a text at its last separator, and nameable_on_windows tests one name. The
 * helpers above them hold the separator, drive-letter and forbidden-character rules that these
 * functions share.
 */
#include "platform/sandbox/windows_path.h"

namespace quendo::sandbox {

namespace {

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

bool is_letter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool forbidden_in_name(char16_t c) {
    return c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' ||
           c == u'*';
}

}  // namespace

std::optional<windows_path> absolute_path(text_view path, const windows_path& working_folder) {
    if (path.empty()) return std::nullopt;
    windows_path out;
    text_view rest = path;
    // "X:" form: the letter is folded by fold_case, and reading goes on after the colon.
    if (path.size() >= 2 && is_letter(path[0]) && path[1] == u':') {
        out.drive = fold_case(path[0]);
        rest = path.substr(2);
        if (rest.empty() || !is_separator(rest[0])) {
            // Only a drive-relative text on the working folder's own drive takes its names: with
            // working folder D:\a, "d:foo" gives D:\a\foo, while "e:foo" gives E:\foo.
            if (out.drive == working_folder.drive) out.names = working_folder.names;
        }
    } else if (is_separator(path[0])) {
        if (path.size() >= 2 && is_separator(path[1])) return std::nullopt;  // \\server\share
        out.drive = working_folder.drive;
    } else {
        // A relative text starts from the whole working folder, names included.
        out = working_folder;
    }
    // Cleared because `out` may hold the working folder's flag; it is set again after the loop.
    out.names_folder = false;

    // A bare "C:" has nothing after the colon, so it names a folder.
    bool last_was_folder_marker = rest.empty();
    std::size_t i = 0;
    while (i < rest.size()) {
        if (is_separator(rest[i])) {
            ++i;
            last_was_folder_marker = true;
            continue;
        }
        std::size_t end = i;
        while (end < rest.size() && !is_separator(rest[end])) ++end;
        text name(rest.substr(i, end - i));
        i = end;
        last_was_folder_marker = false;
        if (name == u".") {
            last_was_folder_marker = true;
            continue;
        }
        if (name == u"..") {
            if (!out.names.empty()) out.names.pop_back();
            last_was_folder_marker = true;
            continue;
        }
        while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.pop_back();
        if (name.empty()) continue;
        for (char16_t c : name)
            if (forbidden_in_name(c)) return std::nullopt;
        out.names.push_back(std::move(name));
    }
    // A path with no names is a root, and a root always names a folder.
    out.names_folder = last_was_folder_marker || out.names.empty();
    return out;
}

text to_text(const windows_path& path) {
    text out{path.drive, u':'};
    // Without this, a root would come out as "C:" with no separator.
    if (path.names.empty()) return out + u'\\';
    for (const auto& name : path.names) out += u'\\' + name;
    return out;
}

std::pair<text, text> split_last_name(text_view path) {
    std::size_t cut = path.find_last_of(u"\\/");
    if (cut == text_view::npos) {
        // A drive with no separator, "C:foo", is cut after the colon: "C:" and "foo".
        if (path.size() >= 2 && path[1] == u':' && is_letter(path[0]))
            return {text(path.substr(0, 2)), text(path.substr(2))};
        return {text(), text(path)};
    }
    // cut + 1 keeps the separator in the folder part.
    return {text(path.substr(0, cut + 1)), text(path.substr(cut + 1))};
}

bool nameable_on_windows(text_view name) {
    // A trailing dot or blank is refused because absolute_path would drop it and name another
    // file.
    if (name.empty() || name.back() == u'.' || name.back() == u' ') return false;
    for (char16_t c : name)
        if (forbidden_in_name(c) || is_separator(c)) return false;
    return true;
}

}  // namespace quendo::sandbox
