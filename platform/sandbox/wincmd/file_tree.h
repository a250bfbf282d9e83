// Whole-file copies and tree removal for the emulated commands, with the kernel doing
// the copying (copy_file_range, else sendfile), never a byte loop of ours.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace quendo::wincmd {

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

enum class copy_result { copied, source_unreadable, target_unwritable, same_file };

// Reads the entries of the open folder `folder` from its start, once: `each` is given every
// name but "." and ".." with its type (DT_DIR, DT_REG, DT_LNK, ... or DT_UNKNOWN). No
// second descriptor is opened for it. False when the folder could not be read whole.
bool read_folder(int folder, const std::function<void(std::string_view name, unsigned char type)>& each);

// Copies one file's contents and modification time onto `target` (made or replaced).
// The copy can be written to, as xcopy leaves it, whatever the source's read-only state.
// An existing target is replaced by a new file, never written into: a hard link to it
// elsewhere keeps its contents. A symbolic link at `target` is replaced the same way,
// never written through (Windows would write through a link; the removal never follows
// one, and would leave behind what was written through it). A target that is the source
// itself (a hard link, or the same path) is refused before anything is written; one that
// cannot be written to (read-only) stays as it is.
copy_result copy_whole_file(const std::filesystem::path& source, const std::filesystem::path& target);

// The same for a copy of many files: the source and the target named in their open
// folders, so that nothing is looked up from the root per file. A target that is new (in
// a folder the copy made, it always is) costs no look before it is made.
copy_result copy_file_at(int source_folder, const char* source_name, int target_folder,
                         const char* target_name);

// Removes a folder with everything in it, never following a symbolic link out of it and
// never descending into a folder on another device or mount (Windows' rd would empty a
// mounted folder, the emulator leaves it whole); goes on past what cannot be removed.
// The number of entries left behind.
int remove_tree(const std::filesystem::path& folder);

}  // namespace quendo::wincmd
