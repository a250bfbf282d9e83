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
#include <string_view>
#include <vector>

#include "platform/sandbox/whole_file.h"

namespace quendo::wincmd {

namespace {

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

// Writes the source's contents and modification time into the new file `to`, and
// closes it.
copy_result write_copy(int from, int to, const struct stat& source) {
    descriptor file(to);
    if (!copy_contents(from, file.get(), source.st_size)) return copy_result::target_unwritable;
    const timespec times[2] = {source.st_atim, source.st_mtim};
    ::futimens(file.get(), times);
    if (::close(file.release()) != 0) return copy_result::target_unwritable;
    return copy_result::copied;
}

// Where a folder lies: its device and, where the kernel tells, its mount (a folder bound
// from the same device is a mount of its own).
struct place {
    dev_t device = 0;
    std::uint64_t mount = 0;
    bool operator==(const place&) const = default;
};

// A folder as found: where it lies, and which it is there.
struct folder_identity {
    place where;
    std::uint64_t inode = 0;
};

std::optional<folder_identity> identify(int folder) {
    struct statx st;
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &st) != 0) return std::nullopt;
    return folder_identity{
        {makedev(st.stx_dev_major, st.stx_dev_minor), (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : 0},
        st.stx_ino};
}

// A folder being emptied: its listing (read whole on entering: the files are gone by
// then) and the subfolders still to remove.
struct level {
    DIR* listing = nullptr;  // closed while the level is far above the deepest one
    folder_identity identity;
    std::vector<std::string> folders;
    std::string entered;  // the subfolder being removed now
};

// Levels this far above the deepest one are closed, so that a tree of any depth is
// removed with a bounded number of open descriptors; one is opened again through ".."
// of the level below, and used only when it is still the folder left there.
constexpr std::size_t open_levels = 32;

// Opens the folder `dir` as a level: removes its files and lists its subfolders. Nothing
// when it cannot be read; `dir` is closed then.
std::optional<level> enter(int dir, const folder_identity& identity, int& left) {
    level l{::fdopendir(dir), identity, {}, {}};
    if (!l.listing) {
        ::close(dir);
        return std::nullopt;
    }
    while (const dirent* e = ::readdir(l.listing)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        bool is_folder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            is_folder = ::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (is_folder)
            l.folders.emplace_back(name);
        else if (::unlinkat(dir, e->d_name, 0) != 0)
            ++left;
    }
    return l;
}

// Removes the entries of the open folder `dir`, depth first without recursion; the count
// left behind. A folder that lies elsewhere than the tree's top (a mount) is left as it
// is, with everything in it.
int remove_entries(int dir, const folder_identity& top) {
    int left = 0;
    std::vector<level> path;
    if (auto first = enter(dir, top, left))
        path.push_back(std::move(*first));
    else
        return 1;
    while (!path.empty()) {
        level& here = path.back();
        if (here.folders.empty()) {
            if (path.size() == 1) {
                ::closedir(here.listing);
                path.pop_back();
                break;
            }
            level& parent = path[path.size() - 2];
            if (!parent.listing) {
                const int up =
                    ::openat(::dirfd(here.listing), "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                const auto found = up < 0 ? std::nullopt : identify(up);
                parent.listing =
                    found && found->where == parent.identity.where && found->inode == parent.identity.inode
                        ? ::fdopendir(up)
                        : nullptr;
                if (!parent.listing) {
                    // The tree was moved meanwhile: nothing above is touched any more.
                    if (up >= 0) ::close(up);
                    for (auto& l : path)
                        if (l.listing) ::closedir(l.listing);
                    return left + 1;
                }
            }
            ::closedir(here.listing);
            path.pop_back();
            if (::unlinkat(::dirfd(parent.listing), parent.entered.c_str(), AT_REMOVEDIR) != 0) ++left;
            continue;
        }
        here.entered = std::move(here.folders.back());
        here.folders.pop_back();
        const int sub = ::openat(::dirfd(here.listing), here.entered.c_str(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const auto identity = sub < 0 ? std::nullopt : identify(sub);
        if (!identity || identity->where != top.where) {
            if (sub >= 0) ::close(sub);
            ++left;
            continue;
        }
        auto below = enter(sub, *identity, left);
        if (!below) {
            ++left;
            continue;
        }
        path.push_back(std::move(*below));
        if (path.size() > open_levels) {
            level& far = path[path.size() - 1 - open_levels];
            ::closedir(far.listing);
            far.listing = nullptr;
        }
    }
    return left;
}

}  // namespace

bool read_folder(int folder, const std::function<void(std::string_view name, unsigned char type)>& each) {
    alignas(dirent64) char block[32768];
    for (;;) {
        const ssize_t n = ::getdents64(folder, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const dirent64*>(block + at);
            const std::string_view name = e->d_name;
            if (name != "." && name != "..") each(name, e->d_type);
            at += e->d_reclen;
        }
    }
}

copy_result copy_whole_file(const std::filesystem::path& source, const std::filesystem::path& target) {
    // The target is reached from its folder, opened without following a link, and is
    // never opened through a link: a link in its place is replaced by the file.
    const std::filesystem::path folder_path = target.has_parent_path() ? target.parent_path() : ".";
    descriptor folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return copy_file_at(AT_FDCWD, source.c_str(), folder.get(), target.filename().c_str());
}

copy_result copy_file_at(int source_folder, const char* source_name, int target_folder, const char* name) {
    // Not blocking: a pipe in the source opens at once, and is refused below.
    descriptor from(::openat(source_folder, source_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (from.get() < 0 || ::fstat(from.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return copy_result::source_unreadable;
    if (target_folder < 0) return copy_result::target_unwritable;
    const mode_t mode = (st.st_mode & 0777) | S_IWUSR;
    // Most targets are new: made under their own name, and never an existing file's.
    descriptor made(
        ::openat(target_folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (made.get() >= 0) return write_copy(from.get(), made.release(), st);
    if (errno != EEXIST) return copy_result::target_unwritable;

    struct stat existing;
    if (::fstatat(target_folder, name, &existing, AT_SYMLINK_NOFOLLOW) != 0)
        return copy_result::target_unwritable;
    // Writing the target would empty the source before a byte is read.
    if (existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) return copy_result::same_file;
    // A file that could not be written to stays as it is, a folder too.
    if (S_ISDIR(existing.st_mode) ||
        (S_ISREG(existing.st_mode) && ::faccessat(target_folder, name, W_OK, AT_EACCESS) != 0))
        return copy_result::target_unwritable;
    // An existing file is replaced, never written into: another hard link to it (a file
    // outside the tree) keeps its contents. A link in its place is replaced the same way.
    std::string temporary;
    descriptor replacement(
        sandbox::make_temporary_file(target_folder, std::string(name) + ".~copy-", mode, temporary));
    if (replacement.get() < 0) return copy_result::target_unwritable;
    copy_result written = write_copy(from.get(), replacement.release(), st);
    if (written == copy_result::copied &&
        ::renameat(target_folder, temporary.c_str(), target_folder, name) != 0)
        written = copy_result::target_unwritable;
    if (written != copy_result::copied) ::unlinkat(target_folder, temporary.c_str(), 0);
    return written;
}

int remove_tree(const std::filesystem::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const auto top = dir < 0 ? std::nullopt : identify(dir);
    if (!top) {
        if (dir >= 0) ::close(dir);
        return 1;
    }
    int left = remove_entries(dir, *top);
    if (::rmdir(folder.c_str()) != 0) ++left;
    return left;
}

}  // namespace quendo::wincmd
