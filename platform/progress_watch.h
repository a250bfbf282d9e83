// The watch over a started program's progress, the same in both bindings: a thread of its
// own takes a footprint of the folders the program writes now and then, and when it has
// not changed for the bound, it gives the program up, once. A binding gives the footprint
// (its folder listing) and the thread (its way of pausing and of being stopped).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace quendo {

// What a copy changes as it goes: the entries, their sizes and their times of change.
struct footprint {
    unsigned long long entries = 0, bytes = 0, changes = 0;

    void add(unsigned long long size, unsigned long long changed) {
        ++entries;
        bytes += size;
        changes += changed;
    }
    bool operator==(const footprint&) const = default;
};

// A folder deeper than any path Windows can name is no copy's: a footprint stops there.
inline constexpr int deepest_copied_folder = 128;

// A binding's thread for the watch.
class watch_thread {
public:
    virtual ~watch_thread() = default;
    // Runs `body` on the thread; when no thread can be had, the body does not run.
    virtual void start(std::function<void()> body) = 0;
    // On the thread: pauses for `pause`, and says whether stop() was called meanwhile or before.
    virtual bool stopped_within(std::chrono::milliseconds pause) = 0;
    // Cuts the pause short and waits until the body has returned.
    virtual void stop() = 0;
};

class progress_watch {
public:
    progress_watch(std::chrono::seconds bound, std::function<footprint()> look, std::function<void()> give_up,
                   std::unique_ptr<watch_thread> thread);
    ~progress_watch() { stop(); }
    progress_watch(const progress_watch&) = delete;
    progress_watch& operator=(const progress_watch&) = delete;

    // Ends the watch (the program has ended); give_up is not called after it returns.
    void stop() { thread_->stop(); }
    bool gave_up() const { return gave_up_; }

private:
    void watch();

    std::chrono::seconds bound_;
    std::function<footprint()> look_;
    std::function<void()> give_up_;
    std::atomic<bool> gave_up_ = false;
    std::unique_ptr<watch_thread> thread_;
};

}  // namespace quendo
