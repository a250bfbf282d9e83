/*
 * Gives the running program its executable's folder, read through GetModuleFileNameW, and an
 * appending stream on a named file, raising a run-time error when that file cannot be opened.
 */
#include "platform/win32/running_program.h"

#include "platform/run_time_error.h"
#include "platform/win32/filled_text.h"

namespace quendo::win32 {

text folder_of_running_executable() {
    const text executable = filled_text([](wchar_t* b, DWORD size) {
        const DWORD length = GetModuleFileNameW(nullptr, b, size);
        return length == size ? size + 1 : length;  // truncated: ask for more
    });
    // With no backslash, find_last_of gives npos and the whole path comes back.
    return executable.substr(0, executable.find_last_of(u'\\'));
}

std::FILE* open_for_appending(const text& file) {
    std::FILE* stream = _wfopen(wide(file), L"a");
    if (!stream) raise(error_number::path_file_access);
    return stream;
}

}  // namespace quendo::win32
