// Files made whole or not at all: written under a temporary name of this process, then
// put in place in one step, so that no reader and no crash ever sees half a file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace quendo::sandbox {

// This process's temporary name for `file` in `folder`: "<name>.new-<pid>"; a whole
// file's temporary file adds "-" and eight random hexadecimal digits to it.
std::filesystem::path temporary_name(const std::filesystem::path& file, const std::filesystem::path& folder);

// Makes a new file in the open folder `folder` (AT_FDCWD: the working folder) named
// `prefix` and eight random hexadecimal digits, made here and now (O_EXCL): nothing found
// under that name, a link least of all, is ever written into. Its descriptor, open for
// writing, with the name in `name`; -1 and errno when none can be made.
int make_temporary_file(int folder, const std::string& prefix, mode_t mode, std::string& name);

enum class existing_file {
    replaced,  // the new file takes its place
    kept,      // the new file is dropped: a file that appeared meanwhile stays
};

// Writes `bytes` to a temporary file in `temporary_folder` and puts it at `file`; when
// the two lie on different file systems, the temporary file goes beside `file` instead.
// 0 when done (also when an existing file was kept), else the errno of the step that
// failed. The temporary file is gone either way.
int write_whole_file(const std::filesystem::path& file, std::string_view bytes,
                     const std::filesystem::path& temporary_folder, existing_file existing);

}  // namespace quendo::sandbox
