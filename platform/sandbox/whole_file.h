// Files made whole or not at all: written under a temporary name of this process, then
// put in place in one step, so that no reader and no crash ever sees half a file.
#pragma once

#include <filesystem>
#include <string_view>

namespace quendo::sandbox {

// This process's temporary name for `file` in `folder`: "<name>.new-<pid>"; a whole
// file's temporary file adds "-" and eight random hexadecimal digits to it.
std::filesystem::path temporary_name(const std::filesystem::path& file,
                                     const std::filesystem::path& folder);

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
