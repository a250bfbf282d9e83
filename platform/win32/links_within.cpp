#include "platform/win32/links_within.h"

#include "platform/win32/owned.h"
#include "platform/win32/windows_api.h"

namespace quendo::win32 {

namespace {

// `folder` ends with a backslash.
void remove_links_beneath(const text& folder, std::vector<text>& left) {
    WIN32_FIND_DATAW found;
    const find_handle search(FindFirstFileW(wide(folder + u"*"), &found));
    if (!search) {
        // An empty folder still lists "." and "..": anything else is a folder not looked into.
        left.push_back(folder);
        return;
    }
    do {
        const text name = from_wide(found.cFileName);
        if (name == u"." || name == u"..") continue;
        const text path = folder + name;
        // The entry looked at by its path too: wine's listings show a link as what it
        // points to, its look at one path does not.
        DWORD attributes = found.dwFileAttributes;
        if (const DWORD own = GetFileAttributesW(wide(path)); own != INVALID_FILE_ATTRIBUTES)
            attributes |= own;
        const bool is_folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A folder link is a folder to Windows, and a file to wine, which removes it
            // as the file system's symbolic link that it is.
            if (!(is_folder && RemoveDirectoryW(wide(path))) && !DeleteFileW(wide(path)))
                left.push_back(path);
        } else if (is_folder) {
            remove_links_beneath(path + u"\\", left);
        }
    } while (FindNextFileW(search.get(), &found));
    if (GetLastError() != ERROR_NO_MORE_FILES) left.push_back(folder);
}

}  // namespace

std::vector<text> remove_links_within(const text& folder) {
    const DWORD attributes = GetFileAttributesW(wide(folder));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
        return {folder};
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return {folder};
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    std::vector<text> left;
    remove_links_beneath(folder.ends_with(u'\\') ? folder : folder + u"\\", left);
    return left;
}

}  // namespace quendo::win32
