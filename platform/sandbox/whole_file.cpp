#include "platform/sandbox/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace quendo::sandbox {

namespace fs = std::filesystem;

namespace {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int write_through(const fs::path& folder, const fs::path& file, std::string_view bytes,
                  existing_file existing) {
    std::string temporary;
    const int fd =
        make_temporary_file(AT_FDCWD, temporary_name(file, folder).string() + "-", 0666, temporary);
    if (fd < 0) return errno;
    const bool written = write_all(fd, bytes);
    const int write_error = written ? 0 : (errno != 0 ? errno : EIO);
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        return write_error != 0 ? write_error : EIO;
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

int make_temporary_file(int folder, const std::string& prefix, mode_t mode, std::string& name) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        name = prefix + suffix;
        const int fd =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

fs::path temporary_name(const fs::path& file, const fs::path& folder) {
    return folder / (file.filename().string() + ".new-" + std::to_string(::getpid()));
}

int write_whole_file(const fs::path& file, std::string_view bytes, const fs::path& temporary_folder,
                     existing_file existing) {
    int error = write_through(temporary_folder, file, bytes, existing);
    if (error == EXDEV) error = write_through(file.parent_path(), file, bytes, existing);
    return error;
}

}  // namespace quendo::sandbox
