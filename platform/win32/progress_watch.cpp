/*
 * Lets the shared progress watch look at a folder on Windows. Each look walks the folder tree into
 * a fresh footprint of every entry's size and last-write time. The watch gets that look, the
 * give-up call and a thread of its own, which a manual-reset event stops.
 */
#include "platform/win32/progress_watch.h"

#include "platform/win32/owned.h"

namespace quendo::win32 {

namespace {

// A folder that cannot be searched (missing, no rights) adds nothing and raises nothing; recursion
// stops past deepest_copied_folder.
void add_folder(const text& folder, footprint& print, int depth) {
    if (depth > deepest_copied_folder) return;
    WIN32_FIND_DATAW found;
    const find_handle search(FindFirstFileW(wide(folder + u"\\*"), &found));
    if (!search) return;
    do {
        const text name = from_wide(found.cFileName);
        if (name == u"." || name == u"..") continue;
        print.add((static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow,
                  (static_cast<unsigned long long>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                      found.ftLastWriteTime.dwLowDateTime);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            add_folder(folder + u"\\" + name, print, depth + 1);
    } while (FindNextFileW(search.get(), &found));
}

// A thread of the shipped build's (its thread model has no std::thread), stopped by an event.
class stoppable_thread final : public watch_thread {
public:
    void start(std::function<void()> body) override {
        // No event could be made: start does nothing, and there is no thread to watch with.
        if (!stopping_) return;
        body_ = std::move(body);
        thread_.reset(CreateThread(nullptr, 0, &stoppable_thread::run, this, 0, nullptr));
    }

    bool stopped_within(std::chrono::milliseconds pause) override {
        // True once stop has set the event; being manual-reset, it stays true from then on.
        return WaitForSingleObject(stopping_.get(), static_cast<DWORD>(pause.count())) != WAIT_TIMEOUT;
    }

    void stop() override {
        if (!thread_) return;
        SetEvent(stopping_.get());
        // Waits for the body to return, so the thread never calls body_ on a destroyed object.
        WaitForSingleObject(thread_.get(), INFINITE);
        thread_.reset();
    }

private:
    static DWORD WINAPI run(void* self) {
        static_cast<stoppable_thread*>(self)->body_();
        return 0;
    }

    kernel_handle stopping_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::function<void()> body_;
    kernel_handle thread_;
};

}  // namespace

std::unique_ptr<progress_watch> start_progress_watch(text folder, std::chrono::seconds bound,
                                                     std::function<void()> give_up) {
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
    // Separators were stripped above so the pattern gets exactly one backslash before "*".
    auto look = [folder = std::move(folder)] {
        footprint print;
        add_folder(folder, print, 0);
        return print;
    };
    return std::make_unique<progress_watch>(bound, std::move(look), std::move(give_up),
                                            std::make_unique<stoppable_thread>());
}

}  // namespace quendo::win32
