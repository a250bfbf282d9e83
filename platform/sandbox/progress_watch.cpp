/*
 * Each look walks the watched folders and feeds every entry's size and change time to a footprint,
 * which the progress_watch compares over time to see progress. stoppable_thread runs the watch's
 * body on a thread of its own; the body pauses through stopped_within, and stop wakes it at once,
 * then waits for it to return.
 */
#include "platform/sandbox/progress_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace quendo::sandbox {

namespace {

void add_folder(int folder, footprint& print, int depth) {
    if (depth > deepest_copied_folder) return;
    // A listing of its own, because closedir closes the descriptor given to fdopendir, while
    // `folder` stays open for the caller.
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
        // A link counts by its own size and time, never its target's; an entry gone since the
        // listing is skipped.
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // The change time in nanoseconds: 5 s and 7 ns give 5000000007.
        print.add(static_cast<unsigned long long>(st.st_size),
                  static_cast<unsigned long long>(st.st_ctim.tv_sec) * 1'000'000'000ull +
                      static_cast<unsigned long long>(st.st_ctim.tv_nsec));
        if (S_ISDIR(st.st_mode)) {
            // A subfolder opened only beneath `folder`; one that fails to open is left out.
            const descriptor sub(open_at(folder, name, O_RDONLY | O_DIRECTORY, resolution::beneath));
            if (sub.get() >= 0) add_folder(sub.get(), print, depth + 1);
        }
    }
    ::closedir(listing);
}

class stoppable_thread final : public watch_thread {
public:
    void start(std::function<void()> body) override { thread_ = std::thread(std::move(body)); }

    bool stopped_within(std::chrono::milliseconds pause) override {
        std::unique_lock lock(mutex_);
        // True as soon as stop is called, else false after `pause`; the predicate ignores spurious
        // wakeups.
        return stopping_.wait_for(lock, pause, [this] { return stop_; });
    }

    void stop() override {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        stopping_.notify_all();
        // Once stop returns, the body has ended and calls no `give_up` any more.
        if (thread_.joinable()) thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<progress_watch> start_progress_watch(std::vector<descriptor> folders,
                                                     std::chrono::seconds bound,
                                                     std::function<void()> give_up) {
    // Shared, so every copy of `look` uses the same open folders.
    auto watched = std::make_shared<std::vector<descriptor>>(std::move(folders));
    auto look = [watched] {
        footprint print;
        for (const auto& folder : *watched) add_folder(folder.get(), print, 0);
        return print;
    };
    return std::make_unique<progress_watch>(bound, std::move(look), std::move(give_up),
                                            std::make_unique<stoppable_thread>());
}

}  // namespace quendo::sandbox
