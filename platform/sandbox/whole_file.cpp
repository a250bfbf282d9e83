#include "platform/sandbox/whole_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

namespace quendo::sandbox {

namespace fs = std::filesystem;

namespace {

int write_through(const fs::path& temporary, const fs::path& file, std::string_view bytes,
                  existing_file existing) {
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush()) {
            ::unlink(temporary.c_str());
            return EIO;
        }
    }
    if (existing == existing_file::kept) {
        // A link never replaces a file.
        const int error = ::link(temporary.c_str(), file.c_str()) == 0 ? 0 : errno;
        ::unlink(temporary.c_str());
        return error == EEXIST ? 0 : error;
    }
    if (::rename(temporary.c_str(), file.c_str()) == 0) return 0;
    const int error = errno;
    ::unlink(temporary.c_str());
    return error;
}

}  // namespace

fs::path temporary_name(const fs::path& file, const fs::path& folder) {
    return folder / (file.filename().string() + ".new-" + std::to_string(::getpid()));
}

int write_whole_file(const fs::path& file, std::string_view bytes, const fs::path& temporary_folder,
                     existing_file existing) {
    int error = write_through(temporary_name(file, temporary_folder), file, bytes, existing);
    if (error == EXDEV) error = write_through(temporary_name(file, file.parent_path()), file, bytes, existing);
    return error;
}

}  // namespace quendo::sandbox
