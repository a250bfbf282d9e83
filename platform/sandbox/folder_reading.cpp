#include "platform/sandbox/folder_reading.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "platform/sandbox/shell_link.h"
#include "platform/sandbox/system_errors.h"

namespace quendo::sandbox {

namespace {

// A file or folder as Windows shows it; nothing for a link or any other kind.
std::optional<folder_entry> entry_of(text name, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return folder_entry{std::move(name), true, 0, 0};
    if (S_ISREG(st.st_mode))
        return folder_entry{std::move(name), false, static_cast<std::uint64_t>(st.st_size),
                            filetime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec)};
    return std::nullopt;
}

}  // namespace

std::vector<folder_entry> read_folder(int descriptor) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(descriptor), ::closedir);
    if (!listing) {
        const int error = errno;
        ::close(descriptor);
        raise_system_error(error);
    }
    // One look at each entry, relative to the open folder: its kind and size together.
    std::vector<folder_entry> entries;
    struct stat st;
    errno = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (::fstatat(::dirfd(listing.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            raise_system_error(errno);
        if (auto found = entry_of(from_utf8(name), st)) entries.push_back(std::move(*found));
        errno = 0;
    }
    if (errno != 0) raise_system_error(errno);
    return entries;
}

held_folder::~held_folder() { ::close(descriptor_); }

std::optional<folder_entry> held_folder::find(const text& name) {
    struct stat st;
    if (::fstatat(descriptor_, to_utf8(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (auto found = entry_of(name, st)) return found;
    } else if (errno != ENOENT) {
        raise_system_error(errno);
    }
    // Not there as written (or a link is): another case of the name may be.
    if (!listing_) {
        const int copy = ::openat(descriptor_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (copy < 0) raise_system_error(errno);
        listing_.emplace();
        for (auto& entry : read_folder(copy)) {
            auto [at, added] = listing_->try_emplace(fold_case(entry.name), entry);
            if (!added && entry.name < at->second.name) at->second = std::move(entry);
        }
    }
    const auto found = listing_->find(fold_case(name));
    if (found == listing_->end()) return std::nullopt;
    return found->second;
}

}  // namespace quendo::sandbox
