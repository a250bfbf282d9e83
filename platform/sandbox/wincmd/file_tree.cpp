#include "platform/sandbox/wincmd/file_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quendo::wincmd {

namespace {

class descriptor {
public:
    explicit descriptor(int fd) : fd_(fd) {}
    ~descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool copy_contents(int from, int to, off_t size) {
    off_t left = size;
    bool kernel_range = true;
    while (left > 0) {
        ssize_t n = -1;
        if (kernel_range) {
            n = ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(left), 0);
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                kernel_range = false;
                continue;
            }
        } else {
            n = ::sendfile(to, from, nullptr, static_cast<std::size_t>(left));
        }
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;  // 0: the file became shorter meanwhile
        left -= n;
    }
    return true;
}

// Where a folder lies: its device and, where the kernel tells, its mount (a folder bound
// from the same device is a mount of its own).
struct place {
    dev_t device = 0;
    std::uint64_t mount = 0;
    bool operator==(const place&) const = default;
};

std::optional<place> place_of(int folder) {
    struct statx st;
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &st) != 0) return std::nullopt;
    return place{makedev(st.stx_dev_major, st.stx_dev_minor), (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : 0};
}

// Removes the entries of the open folder `dir`; the count left behind. A folder that
// lies elsewhere than `start` (a mount) is left as it is, with everything in it.
int remove_entries(int dir, const place& start) {
    int left = 0;
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return 1;
    }
    std::vector<std::string> folders;
    while (const dirent* e = ::readdir(listing)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool is_folder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            is_folder = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (is_folder) folders.push_back(name);
        else if (::unlinkat(dir, name.c_str(), 0) != 0) ++left;
    }
    for (const auto& name : folders) {
        descriptor sub(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sub.get() < 0 || place_of(sub.get()) != start) {
            ++left;
            continue;
        }
        left += remove_entries(sub.release(), start);
        if (::unlinkat(dir, name.c_str(), AT_REMOVEDIR) != 0) ++left;
    }
    ::closedir(listing);
    return left;
}

}  // namespace

copy_result copy_whole_file(const std::filesystem::path& source, const std::filesystem::path& target) {
    // Not blocking: a pipe in the source opens at once, and is refused below.
    descriptor from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (from.get() < 0 || ::fstat(from.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return copy_result::source_unreadable;
    // The target is reached from its folder, opened without following a link, and is
    // never opened through a link: a link in its place is replaced by the file.
    const std::filesystem::path folder_path = target.has_parent_path() ? target.parent_path() : ".";
    descriptor folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) return copy_result::target_unwritable;
    const std::string name = target.filename();
    struct stat existing;
    if (::fstatat(folder.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        // Opening the target would empty the source before a byte is read.
        if (existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) return copy_result::same_file;
        if (S_ISLNK(existing.st_mode) && ::unlinkat(folder.get(), name.c_str(), 0) != 0)
            return copy_result::target_unwritable;
    }
    descriptor to(::openat(folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                           (st.st_mode & 0777) | S_IWUSR));
    if (to.get() < 0) return copy_result::target_unwritable;
    if (!copy_contents(from.get(), to.get(), st.st_size)) return copy_result::target_unwritable;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(to.get(), times);
    if (::close(to.release()) != 0) return copy_result::target_unwritable;
    return copy_result::copied;
}

int remove_tree(const std::filesystem::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const auto start = dir < 0 ? std::nullopt : place_of(dir);
    if (!start) {
        if (dir >= 0) ::close(dir);
        return 1;
    }
    int left = remove_entries(dir, *start);
    if (::rmdir(folder.c_str()) != 0) ++left;
    return left;
}

}  // namespace quendo::wincmd
