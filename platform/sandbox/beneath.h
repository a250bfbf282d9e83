// The one resolver of the sandbox machine. Every path on the machine's own drive is
// opened from a descriptor of the machine folder, beneath it, never through a symbolic
// link and never across a mount: openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS |
// RESOLVE_NO_XDEV, the kernel's answer to exactly this. Where the kernel has no openat2
// (ENOSYS), the same rule by a walk level by level with O_NOFOLLOW that compares each
// level's device and mount with the starting folder's.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace quendo::sandbox {

// An open file descriptor, closed when it goes.
class descriptor {
public:
    descriptor() = default;
    explicit descriptor(int fd) : fd_(fd) {}
    ~descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    descriptor(descriptor&& other) noexcept : fd_(other.release()) {}
    descriptor& operator=(descriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// What a resolution may pass through.
enum class resolution {
    beneath,   // no link and no mount: the machine's own drive
    no_links,  // no link, mounts crossed: a look at a path of the Linux side that follows no link
    followed,  // links followed and mounts crossed, as any Linux program opens a path: the Linux side
};

// Opens `relative` (names separated by "/", no ".." and no "." but "." alone, the folder
// itself) from the open folder `folder`
// by the rule `how`; `flags` and `mode` as openat's. -1 with errno: ELOOP where a level
// (the last one too) is a symbolic link, EXDEV where one lies on another mount than
// `folder`, else as openat. Nothing is made on the way but what O_CREAT makes of the last.
int open_at(int folder, std::string_view relative, int flags, resolution how, mode_t mode = 0);

// The tests' switch: true resolves by the walk, as where the kernel has no openat2; the
// environment variable QUENDO_RESOLVE_BY_WALKING=1 does the same from the start (for the
// emulator processes a test starts).
void resolve_by_walking(bool walk);

// Where an entry lies: its device and, where the kernel tells (statx), its mount. A
// folder bound inside another from the same device is a mount of its own.
struct place {
    dev_t device = 0;
    std::uint64_t mount = 0;  // 0: not told
};
// Two places are one when their devices are, and their mounts where both are known.
bool same_place(const place& a, const place& b);

// What the file system says of an entry.
struct entry_status {
    mode_t mode = 0;
    std::uint64_t size = 0;
    timespec written{};  // time of last writing
    timespec accessed{}, changed{};
    ino_t inode = 0;
    place where;
};

// The entry `name` of the open folder `folder` (an empty name: the folder itself), the
// last level followed when asked; nothing with errno when it cannot be looked at.
std::optional<entry_status> status_at(int folder, const char* name, bool followed);

// Reads the entries of the open folder `folder` (opened for reading) from its start: `each`
// is given every name but "." and ".." with its type (DT_DIR, DT_REG, DT_LNK, ... or
// DT_UNKNOWN). False with errno when it could not be read whole.
bool read_names(int folder, const std::function<void(std::string_view name, unsigned char type)>& each);

}  // namespace quendo::sandbox
