/*
 * Makes and removes a temporary folder for each test, and offers small file helpers that work on
 * full paths. The constructor builds a name from the temporary path, the process id and a counter
 * kept per process, clears any leftover tree of that name, then creates the folder. The destructor
 * removes the whole tree again.
 */
#include "tests/win32/scratch_folder.h"

#include <stdexcept>

#include "platform/win32/windows_api.h"

namespace quendo::testing {

using win32::from_wide;
using win32::wide;

namespace {

// Works depth-first, so each folder is already empty when RemoveDirectoryW reaches it. When the
// folder does not exist, FindFirstFileW fails and only the final RemoveDirectoryW runs.
void remove_tree(const text& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide(folder + u"\\*"), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const text name = from_wide(found.cFileName);
            // The listing includes "." and ".."; recursing into them would climb out of the tree
            // or loop on itself.
            if (name == u"." || name == u"..") continue;
            const text entry = folder + u"\\" + name;
            // Clears the read-only attribute, because DeleteFileW and RemoveDirectoryW refuse
            // read-only entries.
            SetFileAttributesW(wide(entry), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                remove_tree(entry);
            else
                DeleteFileW(wide(entry));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(wide(folder));
}

}  // namespace

scratch_folder::scratch_folder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Shared by every scratch_folder in the process, so each one gets its own name: the second
    // gets suffix "-2" after the process id.
    static int made = 0;
    path_ = from_wide(temp) + u"quendo-test-" + decimal(GetCurrentProcessId()) + u"-" + decimal(++made);
    // Clears what an earlier run with the same process id and counter may have left behind.
    remove_tree(path_);
    if (!CreateDirectoryW(wide(path_), nullptr)) throw std::runtime_error("cannot make " + to_utf8(path_));
}

scratch_folder::~scratch_folder() { remove_tree(path_); }

void write_file(const text& path, const std::string& content) {
    HANDLE file =
        CreateFileW(wide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + to_utf8(path));
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
}

bool is_folder(const text& path) {
    const DWORD attributes = GetFileAttributesW(wide(path));
    // INVALID_FILE_ATTRIBUTES has every bit set, so testing the directory bit alone would report a
    // missing path as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool is_file(const text& path) {
    const DWORD attributes = GetFileAttributesW(wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

text test_program_folder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const text program = from_wide(path, length);
    return program.substr(0, program.find_last_of(u'\\'));
}

}  // namespace quendo::testing
