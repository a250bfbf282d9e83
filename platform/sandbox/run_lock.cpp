#include "platform/sandbox/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/sandbox/own_files.h"

namespace quendo::sandbox {

namespace {

// flock has no timed wait: a bounded wait tries again this often.
constexpr std::chrono::milliseconds retry_interval{2};

bool try_lock(int descriptor) {
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EWOULDBLOCK) return false;
        if (errno != EINTR) raise(error_number::path_file_access);
    }
}

}  // namespace

// Not inherited by the programs the utility starts: a removal still running after the
// utility has ended must not keep the lock.
sandbox_run_lock::sandbox_run_lock(const std::filesystem::path& file)
    : descriptor_(open_own_file(file, O_RDWR | O_CREAT)) {
    if (descriptor_ < 0 && is_crossing(errno)) refuse_link(file, errno);
    if (descriptor_ < 0) raise(error_number::path_file_access, from_utf8(file.native()));
}

sandbox_run_lock::~sandbox_run_lock() { ::close(descriptor_); }

bool sandbox_run_lock::take_within(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (try_lock(descriptor_)) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(retry_interval, deadline - now));
    }
}

void sandbox_run_lock::take() {
    while (::flock(descriptor_, LOCK_EX) != 0)
        if (errno != EINTR) raise(error_number::path_file_access);
}

void sandbox_run_lock::release() { ::flock(descriptor_, LOCK_UN); }

}  // namespace quendo::sandbox
