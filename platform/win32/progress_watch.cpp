#include "platform/win32/progress_watch.h"

#include <algorithm>

namespace quendo::win32 {

namespace {

// What a copy changes as it goes: the entries, their sizes and times of last writing.
struct footprint {
    unsigned long long entries = 0, bytes = 0, writes = 0;
    bool operator==(const footprint&) const = default;
};

void add_folder(const text& folder, footprint& print, int depth) {
    // A folder deeper than any path xcopy writes is no copy's.
    if (depth > 128) return;
    WIN32_FIND_DATAW found;
    const find_handle search(FindFirstFileW(wide(folder + u"\\*"), &found));
    if (!search) return;
    do {
        const text name = from_wide(found.cFileName);
        if (name == u"." || name == u"..") continue;
        ++print.entries;
        print.bytes += (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        print.writes += (static_cast<unsigned long long>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                        found.ftLastWriteTime.dwLowDateTime;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            add_folder(folder + u"\\" + name, print, depth + 1);
    } while (FindNextFileW(search.get(), &found));
}

}  // namespace

progress_watch::progress_watch(text folder, std::chrono::seconds bound, std::function<void()> give_up)
    : folder_(std::move(folder)),
      bound_(bound),
      give_up_(std::move(give_up)),
      stopping_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    while (!folder_.empty() && (folder_.back() == u'\\' || folder_.back() == u'/')) folder_.pop_back();
    // Without an event or a thread there is no watch: the program runs as run_hidden's do.
    if (stopping_) thread_.reset(CreateThread(nullptr, 0, &progress_watch::run, this, 0, nullptr));
}

void progress_watch::stop() {
    if (!thread_) return;
    SetEvent(stopping_.get());
    WaitForSingleObject(thread_.get(), INFINITE);
    thread_.reset();
}

DWORD WINAPI progress_watch::run(void* self) {
    static_cast<progress_watch*>(self)->watch();
    return 0;
}

void progress_watch::watch() {
    // A few looks within the bound: a stall is seen soon after the bound, at little cost.
    const auto every = std::clamp<std::chrono::milliseconds>(bound_ / 5, std::chrono::milliseconds(50),
                                                             std::chrono::milliseconds(5000));
    footprint last;
    add_folder(folder_, last, 0);
    auto since = std::chrono::steady_clock::now();
    while (WaitForSingleObject(stopping_.get(), static_cast<DWORD>(every.count())) == WAIT_TIMEOUT) {
        const auto now = std::chrono::steady_clock::now();
        footprint print;
        add_folder(folder_, print, 0);
        if (print != last) {
            last = print;
            since = now;
        } else if (now - since >= bound_) {
            gave_up_ = true;
            give_up_();
            return;
        }
    }
}

}  // namespace quendo::win32
