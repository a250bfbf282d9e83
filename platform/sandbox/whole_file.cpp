/*
 * Writes files whole through a temporary file that is renamed or linked into place, and clears
 * temporaries that a dead process left behind. make_temporary_file creates a randomly named file
 * and holds an flock on it; write_through fills it and moves it to its final name while the lock
 * is still held. write_whole_file retries beside the target when the move crosses file systems.
 * is_temporary_name and clear_when_abandoned find leftovers and remove only those whose lock is
 * free.
 */
#include "platform/sandbox/whole_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/sandbox/beneath.h"

namespace quendo::sandbox {

namespace {

constexpr std::string_view temporary_prefix = ".~tmp-";
constexpr std::string_view former_copy_infix = ".~copy-";

// Exactly `count` digits, lower case only, as "%08x" writes them: any other suffix makes no
// temporary name.
bool hexadecimal(std::string_view digits, std::size_t count) {
    if (digits.size() != count) return false;
    for (char c : digits)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A write may take fewer bytes than asked, and the rest goes in the next turn. A write of zero
// bytes counts as a failure instead of looping for ever.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Device and inode of what the name now holds (a link itself, not its target) against the open
// file: whether the name still leads to it.
bool same_file(int folder, const char* name, int fd) {
    struct stat by_name, open;
    return ::fstatat(folder, name, &by_name, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           by_name.st_dev == open.st_dev && by_name.st_ino == open.st_ino;
}

int write_through(int temporary_folder, int folder, const std::string& name, std::string_view bytes,
                  existing_file existing) {
    std::string temporary;
    // The lock stays with `held` until the file has its place.
    const descriptor held(make_temporary_file(temporary_folder, 0666, temporary));
    if (held.get() < 0) return errno;
    // The bytes go through a duplicate, whose close can report an error, while `held` keeps the
    // lock until the file has its name.
    const int fd = ::dup(held.get());
    const bool written = fd >= 0 && write_all(fd, bytes);
    int error = written ? 0 : (errno != 0 ? errno : EIO);
    if (fd >= 0 && ::close(fd) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    if (error == 0) {
        // With `kept`, an EEXIST from linkat counts as done. Either way the temporary name is
        // unlinked below, since the link gave the file a second name.
        if (existing == existing_file::kept) {
            // A link never replaces a file.
            if (::linkat(temporary_folder, temporary.c_str(), folder, name.c_str(), 0) != 0 &&
                errno != EEXIST)
                error = errno;
        } else if (::renameat(temporary_folder, temporary.c_str(), folder, name.c_str()) == 0) {
            return 0;
        } else {
            error = errno;
        }
    }
    ::unlinkat(temporary_folder, temporary.c_str(), 0);
    return error;
}

}  // namespace

int make_temporary_file(int folder, mode_t mode, std::string& name) {
    std::random_device random;
    // Each attempt draws 64 random bits as sixteen hex digits. A name already taken, or one
    // cleared before the lock was taken, moves on to the next attempt. After 100 attempts the call
    // fails with EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%08x%08x", static_cast<unsigned>(random()),
                      static_cast<unsigned>(random()));
        name = std::string(temporary_prefix) + suffix;
        const int fd = open_at(folder, name, O_WRONLY | O_CREAT | O_EXCL, resolution::beneath, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Held from now on; a clearing that took it before the lock did has removed it:
        // another name then.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (same_file(folder, name.c_str(), fd)) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool is_temporary_name(std::string_view name) {
    // The copy form needs text before its infix and eight digits after the last infix:
    // "a.~copy-0012abcd" qualifies, ".~copy-0012abcd" does not.
    if (name.starts_with(temporary_prefix)) return hexadecimal(name.substr(temporary_prefix.size()), 16);
    const auto infix = name.rfind(former_copy_infix);
    return infix != std::string_view::npos && infix > 0 &&
           hexadecimal(name.substr(infix + former_copy_infix.size()), 8);
}

bool clear_when_abandoned(int folder, const std::string& name) {
    int fd = open_at(folder, name, O_RDONLY | O_NONBLOCK, resolution::beneath);
    // A file that may not be read can still be opened for writing, and either descriptor takes the
    // lock; O_NONBLOCK keeps the open from waiting on a pipe.
    if (fd < 0 && errno == EACCES) fd = open_at(folder, name, O_WRONLY | O_NONBLOCK, resolution::beneath);
    if (fd < 0) return false;
    const descriptor held(fd);
    struct stat st;
    // Only a plain file, no longer held, and still the one under this name.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        !same_file(folder, name.c_str(), fd))
        return false;
    // The lock is tried without waiting, so it fails while its maker lives; `held` releases it on
    // return, after the unlink.
    return ::unlinkat(folder, name.c_str(), 0) == 0;
}

void clear_abandoned_temporaries(int folder) {
    // The names are gathered first and removed afterwards, so the folder does not change while it
    // is being read.
    std::vector<std::string> names;
    read_names(folder, [&](std::string_view name, unsigned char) {
        if (is_temporary_name(name)) names.emplace_back(name);
    });
    for (const auto& name : names) clear_when_abandoned(folder, name);
}

int write_whole_file(int temporary_folder, int folder, const std::string& name, std::string_view bytes,
                     existing_file existing) {
    int error = write_through(temporary_folder, folder, name, bytes, existing);
    // EXDEV: the temporary folder is on another file system. The second try writes the temporary
    // beside the target, so the rename or link stays local.
    if (error == EXDEV) error = write_through(folder, folder, name, bytes, existing);
    return error;
}

}  // namespace quendo::sandbox
