#include "platform/sandbox/folder_reading.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <string_view>

#include "platform/sandbox/shell_link.h"
#include "platform/sandbox/system_errors.h"

namespace quendo::sandbox {

namespace {

// A file or folder as Windows shows it; nothing for a link, an entry elsewhere than
// `folder_place` (when given) or any other kind.
std::optional<folder_entry> entry_of(text name, const entry_status& st,
                                     const std::optional<place>& folder_place) {
    if (folder_place && !same_place(*folder_place, st.where)) return std::nullopt;
    if (S_ISDIR(st.mode)) return folder_entry{std::move(name), true, 0, 0};
    if (S_ISREG(st.mode))
        return folder_entry{std::move(name), false, st.size, filetime(st.written.tv_sec, st.written.tv_nsec)};
    return std::nullopt;
}

// On the machine's own drive, where the folder lies: its entries must lie there too.
std::optional<place> place_of_own(int folder, resolution how) {
    if (how != resolution::beneath) return std::nullopt;
    const auto status = status_at(folder, "", false);
    if (!status) raise_system_error(errno);
    return status->where;
}

// The kernel's default read-ahead window.
constexpr off_t sequential_from = 128 * 1024;

// A regular file read through its descriptor.
class descriptor_reading : public file_reading {
public:
    explicit descriptor_reading(descriptor file) : file_(std::move(file)) {}

private:
    std::optional<std::size_t> read_some(char* bytes, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(file_.get(), bytes, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) return std::nullopt;
        }
    }

    descriptor file_;
};

// The entries of the open folder `fd`, read from its start, by the drive's rule `how` (on
// the machine's own drive, only those at `folder_place`); an entry that the listing shows as
// a plain file and that `known_file` accepts is taken as a file without a look of its own.
std::vector<folder_entry> read_entries(int fd, resolution how, const std::optional<place>& folder_place,
                                       const std::function<bool(const text&)>* known_file) {
    const bool followed = how == resolution::followed;
    std::vector<folder_entry> entries;
    int error = 0;
    const bool whole = read_names(fd, [&](std::string_view name, unsigned char type) {
        if (error != 0) return;
        if (known_file && type == DT_REG) {
            text file = from_utf8(name);
            if ((*known_file)(file)) {
                entries.push_back({std::move(file), false, 0, 0});
                return;
            }
        }
        // On the Linux side a folder the listing shows as one is a folder (a link shows as
        // a link), and a folder's size and time are not given: no look needed.
        if (how != resolution::beneath && type == DT_DIR) {
            entries.push_back({from_utf8(name), true, 0, 0});
            return;
        }
        const std::string found(name);
        const auto status = status_at(fd, found.c_str(), followed);
        if (!status) {
            // On the Linux side a link to nothing, or one that leads round in a circle, is
            // passed over, as a listing that follows links cannot show it.
            if (!followed || (errno != ENOENT && errno != ELOOP)) error = errno;
            return;
        }
        if (auto entry = entry_of(from_utf8(name), *status, folder_place))
            entries.push_back(std::move(*entry));
    });
    if (!whole) raise_system_error(errno);
    if (error != 0) raise_system_error(error);
    return entries;
}

}  // namespace

// One look at each entry, relative to the open folder: its kind and size together.
std::vector<folder_entry> read_folder(int fd, resolution how) {
    const descriptor folder(fd);
    return read_entries(fd, how, place_of_own(fd, how), nullptr);
}

held_folder::held_folder(int descriptor, resolution how) : descriptor_(descriptor), how_(how) {
    try {
        place_ = place_of_own(descriptor, how);
    } catch (...) {
        ::close(descriptor_);
        throw;
    }
}

held_folder::~held_folder() { ::close(descriptor_); }

std::optional<folder_entry> held_folder::find(const text& name) {
    const std::string bytes = to_utf8(name);
    if (const auto status = status_at(descriptor_, bytes.c_str(), how_ == resolution::followed)) {
        if (auto found = entry_of(name, *status, place_)) return found;
    } else if (errno != ENOENT && errno != ENAMETOOLONG &&
               !(errno == ELOOP && how_ == resolution::followed)) {
        raise_system_error(errno);
    }
    // Not there as written (or a link or a mount is): another case of the name may be.
    if (!listing_) {
        listing_.emplace();
        for (auto& entry : contents()) {
            auto [at, added] = listing_->try_emplace(fold_case(entry.name), entry);
            if (!added && entry.name < at->second.name) at->second = std::move(entry);
        }
    }
    const auto found = listing_->find(fold_case(name));
    if (found == listing_->end()) return std::nullopt;
    return found->second;
}

// The held descriptor itself is read, from its start: no second one is opened for it.
std::vector<folder_entry> held_folder::listing(const std::function<bool(const text&)>* known_file) {
    if (::lseek(descriptor_, 0, SEEK_SET) != 0) raise_system_error(errno);
    return read_entries(descriptor_, how_, place_, known_file);
}

std::vector<folder_entry> held_folder::names(const std::function<bool(const text&)>& known_file) {
    return listing(&known_file);
}

std::vector<folder_entry> held_folder::contents() { return listing(nullptr); }

std::unique_ptr<folder_handle> held_folder::open_folder(const text& name) {
    constexpr int flags = O_RDONLY | O_DIRECTORY;
    int folder = open_at(descriptor_, to_utf8(name), flags, how_);
    if (folder < 0) {
        // Not there as written (or a link, a mount or a file is): another case of the
        // name may be a folder.
        const auto found = find(name);
        if (!found || !found->is_folder || found->name == name) return nullptr;
        folder = open_at(descriptor_, to_utf8(found->name), flags, how_);
        if (folder < 0) return nullptr;
    }
    return std::make_unique<held_folder>(folder, how_, place_);
}

std::unique_ptr<file_reading> held_folder::open_file(const text& name) {
    // Non-blocking: a pipe put in a file's place is refused below, not waited on.
    constexpr int flags = O_RDONLY | O_NONBLOCK;
    descriptor file(open_at(descriptor_, to_utf8(name), flags, how_));
    if (file.get() < 0 && errno == ENOENT) {
        // Not there as written: the folder may hold it in another case.
        const auto found = find(name);
        if (!found || found->is_folder || found->name == name) return nullptr;
        file = descriptor(open_at(descriptor_, to_utf8(found->name), flags, how_));
    }
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    // Read ahead further than the kernel's default window: worth its call only on a
    // file longer than that window.
    if (status.st_size > sequential_from) ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<descriptor_reading>(std::move(file));
}

}  // namespace quendo::sandbox
