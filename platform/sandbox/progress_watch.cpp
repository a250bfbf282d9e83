#include "platform/sandbox/progress_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace quendo::sandbox {

namespace {

// What a copy changes as it goes: the entries, their sizes, and their times of change
// (each write sets a file's to now, whatever time of last writing the copy gives it).
struct footprint {
    unsigned long long entries = 0, bytes = 0, changes = 0;
    bool operator==(const footprint&) const = default;
};

void add_folder(int folder, footprint& print, int depth) {
    // A folder deeper than any path Windows can name is no copy's.
    if (depth > 128) return;
    const int listing_fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_fd < 0) return;
    DIR* listing = ::fdopendir(listing_fd);
    if (!listing) {
        ::close(listing_fd);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        ++print.entries;
        print.bytes += static_cast<unsigned long long>(st.st_size);
        print.changes += static_cast<unsigned long long>(st.st_ctim.tv_sec) * 1'000'000'000ull +
                         static_cast<unsigned long long>(st.st_ctim.tv_nsec);
        if (S_ISDIR(st.st_mode)) {
            const descriptor sub(open_at(folder, name, O_RDONLY | O_DIRECTORY, resolution::beneath));
            if (sub.get() >= 0) add_folder(sub.get(), print, depth + 1);
        }
    }
    ::closedir(listing);
}

footprint footprint_of(const std::vector<descriptor>& folders) {
    footprint print;
    for (const auto& folder : folders) add_folder(folder.get(), print, 0);
    return print;
}

}  // namespace

progress_watch::progress_watch(std::vector<descriptor> folders, std::chrono::seconds bound,
                               std::function<void()> give_up)
    : folders_(std::move(folders)), bound_(bound), give_up_(std::move(give_up)) {
    thread_ = std::thread([this] { watch(); });
}

void progress_watch::stop() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopping_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void progress_watch::watch() {
    // A few looks within the bound: a stall is seen soon after the bound, at little cost.
    const auto every = std::clamp<std::chrono::milliseconds>(bound_ / 5, std::chrono::milliseconds(50),
                                                             std::chrono::milliseconds(5000));
    auto last = footprint_of(folders_);
    auto since = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_.wait_for(lock, every, [this] { return stop_; })) {
        const auto now = std::chrono::steady_clock::now();
        if (const auto print = footprint_of(folders_); print != last) {
            last = print;
            since = now;
        } else if (now - since >= bound_) {
            gave_up_ = true;
            give_up_();
            return;
        }
    }
}

}  // namespace quendo::sandbox
