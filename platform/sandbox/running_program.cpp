/*
 * Finds the folder of the running executable through /proc/self/exe, and opens a file for
 * appending, raising path_file_access when it cannot.
 */
#include "platform/sandbox/running_program.h"

#include <system_error>

#include "platform/run_time_error.h"

namespace quendo::sandbox {

namespace fs = std::filesystem;

fs::path folder_of_running_executable() {
    std::error_code ec;
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the current folder is returned instead.
    return ec ? fs::current_path() : self.parent_path();
}

std::FILE* open_for_appending(const text& file) {
    std::FILE* stream = std::fopen(to_utf8(file).c_str(), "a");
    if (!stream) raise(error_number::path_file_access);
    return stream;
}

}  // namespace quendo::sandbox
