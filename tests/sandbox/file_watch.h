// Waits for a text another process writes into a file: woken by the kernel each time a
// file of that folder is written, never by a timer, so a test neither sleeps longer than
// it must nor gives up on a slow machine before its bound.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/sandbox/file_contents.h"

namespace quendo::testing {

// True once `file` holds `wanted`; false when it does not within `bound`.
inline bool wait_until_file_holds(const std::filesystem::path& file, std::string_view wanted,
                                  std::chrono::milliseconds bound) {
    using std::chrono::steady_clock;
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // The folder is watched, not the file: the file may not be there yet.
    if (watch < 0 || ::inotify_add_watch(watch, file.parent_path().c_str(),
                                         IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        ADD_FAILURE() << "cannot watch " << file.parent_path() << ": errno " << errno;
        if (watch >= 0) ::close(watch);
        return false;
    }
    // Looked at only after the watch is set: a write in between still wakes the wait.
    const auto deadline = steady_clock::now() + bound;
    bool held = read_file(file).find(wanted) != std::string::npos;
    while (!held) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) > 0) {
            char events[4096];
            while (::read(watch, events, sizeof events) > 0) {
            }
        }
        held = read_file(file).find(wanted) != std::string::npos;
    }
    ::close(watch);
    return held;
}

}  // namespace quendo::testing
