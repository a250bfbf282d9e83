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

#include "platform/sandbox/file_in_use.h"
#include "platform/sandbox/whole_file.h"

#include "platform/sandbox/beneath.h"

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

// Writes the copy into a new temporary file of `temporary_folder` and renames it over the
// target; 0, or the errno that stopped it (EXDEV: the folders lie on different file
// systems). Nothing is left behind but by a process killed meanwhile.
int replace_through(int from, const struct stat& source, mode_t mode, const copy_target& to,
                    int temporary_folder) {
    std::string temporary;
    // The temporary file stays locked by `held` until it has its place.
    const descriptor held(sandbox::make_temporary_file(temporary_folder, mode, temporary));
    if (held.get() < 0) return errno != 0 ? errno : EIO;
    const int copy = ::dup(held.get());
    int error = copy < 0 ? errno : write_copy(from, copy, source) == copy_result::copied ? 0 : EIO;
    if (error == 0 && ::renameat(temporary_folder, temporary.c_str(), to.folder, to.name) == 0) return 0;
    if (error == 0) error = errno;
    ::unlinkat(temporary_folder, temporary.c_str(), 0);
    return error;
}

// A folder as found: where it lies, and which it is there.
struct folder_identity {
    sandbox::place where;
    ino_t inode = 0;
};

std::optional<folder_identity> identify(int folder) {
    const auto status = sandbox::status_at(folder, "", false);
    if (!status) return std::nullopt;
    return folder_identity{status->where, status->inode};
}

bool same_folder(const folder_identity& a, const folder_identity& b) {
    return sandbox::same_place(a.where, b.where) && a.inode == b.inode;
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
                parent.listing = found && same_folder(*found, parent.identity) ? ::fdopendir(up) : nullptr;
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
        // By the one resolver: a link is not followed, a mount not entered.
        const int sub = sandbox::open_at(::dirfd(here.listing), here.entered, O_RDONLY | O_DIRECTORY,
                                         sandbox::resolution::beneath);
        const auto identity = sub < 0 ? std::nullopt : identify(sub);
        if (!identity) {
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

copy_result copy_file_at(int source_folder, const char* source_name, sandbox::resolution source_how,
                         const copy_target& to) {
    // Not blocking: a pipe in the source opens at once, and is refused below.
    const descriptor from(sandbox::open_at(source_folder, source_name, O_RDONLY | O_NONBLOCK, source_how));
    struct stat st;
    if (from.get() < 0 || ::fstat(from.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return copy_result::source_unreadable;
    if (to.folder < 0) return copy_result::target_unwritable;
    const mode_t mode = (st.st_mode & 0777) | S_IWUSR;
    // Most targets are new: made under their own name, and never an existing file's.
    descriptor made(sandbox::open_at(to.folder, to.name, O_WRONLY | O_CREAT | O_EXCL,
                                     sandbox::resolution::beneath, mode));
    if (made.get() >= 0) return write_copy(from.get(), made.release(), st);
    if (errno != EEXIST) return copy_result::target_unwritable;

    struct stat existing;
    if (::fstatat(to.folder, to.name, &existing, AT_SYMLINK_NOFOLLOW) != 0)
        return copy_result::target_unwritable;
    // Writing the target would empty the source before a byte is read.
    if (existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) return copy_result::same_file;
    // A folder stays as it is; so does a file that may not be written to: read-only
    // (Windows' read-only attribute: no one may write it) unless /r says otherwise, or
    // another's that this process may not write.
    if (S_ISDIR(existing.st_mode)) return copy_result::target_unwritable;
    if (S_ISREG(existing.st_mode)) {
        const bool read_only = (existing.st_mode & 0222) == 0;
        if (read_only ? !to.read_only_replaced : ::faccessat(to.folder, to.name, W_OK, AT_EACCESS) != 0)
            return copy_result::target_unwritable;
        // A file another program holds is not replaced under it: Windows refuses its
        // opening with a sharing violation.
        const descriptor held(
            sandbox::open_at(to.folder, to.name, O_RDONLY | O_NONBLOCK, sandbox::resolution::beneath));
        if (held.get() >= 0 && sandbox::held_without_sharing(held.get())) return copy_result::target_in_use;
    }
    // An existing file is replaced, never written into: another hard link to it (a file
    // outside the tree) keeps its contents. A link in its place is replaced the same way.
    // The replacement is written in the machine's tmp/: a copy killed half way leaves it
    // there, where the machine's next command clears it, and its name fits whatever the
    // target's length.
    int error =
        to.temporary_folder >= 0 ? replace_through(from.get(), st, mode, to, to.temporary_folder) : EXDEV;
    if (error == EXDEV && ::lseek(from.get(), 0, SEEK_SET) == 0)
        error = replace_through(from.get(), st, mode, to, to.folder);
    return error == 0 ? copy_result::copied : copy_result::target_unwritable;
}

int remove_tree(int parent, const std::string& name) {
    const int dir = sandbox::open_at(parent, name, O_RDONLY | O_DIRECTORY, sandbox::resolution::beneath);
    const auto top = dir < 0 ? std::nullopt : identify(dir);
    if (!top) {
        if (dir >= 0) ::close(dir);
        return 1;
    }
    int left = remove_entries(dir, *top);
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) ++left;
    return left;
}

}  // namespace quendo::wincmd
