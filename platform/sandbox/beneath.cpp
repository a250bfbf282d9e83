/*
 * Opens paths relative to an open folder under one of three rules, through openat2's resolve flags
 * or, where the kernel lacks openat2 or a test asks, through a level-by-level walk. walks()
 * settles the choice once per process from the environment; open_at switches it to the walk for
 * good on ENOSYS. The walk and folder_reading compare places taken from status_at's statx;
 * read_names lists a folder with getdents64.
 */
#include "platform/sandbox/beneath.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace quendo::sandbox {

namespace {

// -1 not decided yet, 0 openat2, 1 the walk.
std::atomic<int> walking{-1};

// The first caller reads the variable; compare_exchange keeps a value already stored by
// resolve_by_walking or another thread, and the reload returns whichever was stored first.
bool walks() {
    int state = walking.load(std::memory_order_relaxed);
    if (state < 0) {
        const char* set = std::getenv("QUENDO_RESOLVE_BY_WALKING");
        state = set && std::string_view(set) == "1" ? 1 : 0;
        int unknown = -1;
        walking.compare_exchange_strong(unknown, state, std::memory_order_relaxed);
        state = walking.load(std::memory_order_relaxed);
    }
    return state == 1;
}

// The place of an open descriptor itself, looked at through an empty name.
std::optional<place> place_of(int fd) {
    const auto status = status_at(fd, "", false);
    if (!status) return std::nullopt;
    return status->where;
}

// Why an entry could not be opened without following it: a link is ELOOP whichever
// error the open gave (O_DIRECTORY gives ENOTDIR for a link to a folder).
int link_or(int folder, const std::string& name, int error) {
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) return ELOOP;
    return error;
}

// Sets errno and gives -1, so a caller can return it as open_at's own result.
int fail(int error) {
    errno = error;
    return -1;
}

// The rule by a walk: each level opened with O_NOFOLLOW, and found on the starting
// folder's place when mounts are not to be crossed.
int walk(int folder, std::string_view relative, int flags, resolution how, mode_t mode) {
    // Only beneath compares places; for no_links on_start accepts every level, so mounts are
    // crossed.
    std::optional<place> start;
    if (how == resolution::beneath) {
        start = place_of(folder);
        if (!start) return -1;
    }
    const auto on_start = [&](int fd) {
        if (!start) return true;
        const auto here = place_of(fd);
        return here && same_place(*here, *start);
    };
    // held owns the current level and closes the one before when reassigned; at starts as the
    // caller's folder, which the walk never closes.
    descriptor held;
    int at = folder;
    for (;;) {
        const auto slash = relative.find('/');
        const std::string name(relative.substr(0, slash));
        // An empty name comes from "a//b" or a leading or trailing slash: "a/" gives "a", then ""
        // and EINVAL. ".." fails as EXDEV, as leaving the folder would.
        if (name.empty() || name == "." || name == "..") return fail(name == ".." ? EXDEV : EINVAL);
        if (slash == std::string_view::npos) {
            const int fd = ::openat(at, name.c_str(), flags | O_NOFOLLOW, mode);
            if (fd < 0) return fail(errno == ELOOP || errno == ENOTDIR ? link_or(at, name, errno) : errno);
            // O_PATH | O_NOFOLLOW opens a link itself.
            struct stat st;
            const int error = ::fstat(fd, &st) != 0 ? errno
                              : S_ISLNK(st.st_mode) ? ELOOP
                              : on_start(fd)        ? 0
                                                    : EXDEV;
            if (error == 0) return fd;
            ::close(fd);
            return fail(error);
        }
        // Levels before the last are opened only to be passed through: O_PATH directory
        // descriptors, and O_NOFOLLOW makes a link fail.
        descriptor next(::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0)
            return fail(errno == ENOTDIR || errno == ELOOP ? link_or(at, name, errno) : errno);
        if (!on_start(next.get())) return fail(EXDEV);
        held = std::move(next);
        at = held.get();
        // Moves past the slash to the next level's name.
        relative.remove_prefix(slash + 1);
    }
}

}  // namespace

void resolve_by_walking(bool walk) { walking.store(walk ? 1 : 0, std::memory_order_relaxed); }

bool same_place(const place& a, const place& b) {
    // Mount 0 means unknown and matches any mount: {dev 5, mount 0} and {dev 5, mount 9} are one
    // place, {dev 5, 3} and {dev 5, 9} are not.
    return a.device == b.device && (a.mount == 0 || b.mount == 0 || a.mount == b.mount);
}

int open_at(int folder, std::string_view relative, int flags, resolution how, mode_t mode) {
    flags |= O_CLOEXEC;
    const std::string path(relative);
    // The folder itself, or any path by the Linux rule.
    if (how == resolution::followed || path == ".") return ::openat(folder, path.c_str(), flags, mode);
    if (!walks()) {
        open_how request{};
        request.flags = static_cast<std::uint64_t>(flags);
        // O_TMPFILE holds O_DIRECTORY's bit: only the whole of it asks for a mode.
        request.mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode : 0;
        // BENEATH refuses ".." out of the folder and absolute paths, NO_SYMLINKS and NO_MAGICLINKS
        // fail any link level with ELOOP, NO_XDEV fails a mount crossing with EXDEV.
        request.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        if (how == resolution::beneath) request.resolve |= RESOLVE_NO_XDEV;
        // At most eight tries: after eight EAGAIN or EINTR results, -1 is returned at the check
        // below, since walks() stays false.
        for (int attempt = 0; attempt < 8; ++attempt) {
            const long fd = ::syscall(SYS_openat2, folder, path.c_str(), &request, sizeof request);
            if (fd >= 0) return static_cast<int>(fd);
            // A rename elsewhere while the path was resolved: the kernel asks to try again.
            if (errno == EAGAIN || errno == EINTR) continue;
            if (errno != ENOSYS) return -1;
            // No openat2 in this kernel: every later call in the process walks.
            walking.store(1, std::memory_order_relaxed);
            break;
        }
        if (!walks()) return -1;
    }
    return walk(folder, relative, flags, how, mode);
}

std::optional<entry_status> status_at(int folder, const char* name, bool followed) {
    struct statx st;
    int at_flags = followed ? 0 : AT_SYMLINK_NOFOLLOW;
    // An empty name looks at the folder itself.
    if (*name == '\0') at_flags |= AT_EMPTY_PATH;
    // A kernel that does not know STATX_MNT_ID leaves its bit out of stx_mask, so mount is
    // recorded as 0, not told.
    if (::statx(folder, name, at_flags, STATX_BASIC_STATS | STATX_MNT_ID, &st) != 0) return std::nullopt;
    entry_status out;
    out.mode = st.stx_mode;
    out.size = st.stx_size;
    out.written = timespec{st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec};
    out.accessed = timespec{st.stx_atime.tv_sec, st.stx_atime.tv_nsec};
    out.changed = timespec{st.stx_ctime.tv_sec, st.stx_ctime.tv_nsec};
    out.inode = st.stx_ino;
    out.where = {makedev(st.stx_dev_major, st.stx_dev_minor),
                 (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : 0};
    return out;
}

bool read_names(int folder, const std::function<void(std::string_view name, unsigned char type)>& each) {
    alignas(dirent64) char block[32768];
    for (;;) {
        // Each call continues from the descriptor's offset; 0 marks the end.
        const ssize_t n = ::getdents64(folder, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        // True at the end of the folder; false with errno on an error other than EINTR.
        if (n <= 0) return n == 0;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const dirent64*>(block + at);
            const std::string_view name = e->d_name;
            if (name != "." && name != "..") each(name, e->d_type);
            // Records vary in length; d_reclen gives the step to the next.
            at += e->d_reclen;
        }
    }
}

}  // namespace quendo::sandbox
