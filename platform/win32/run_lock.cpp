#include "platform/win32/run_lock.h"

#include <algorithm>

#include "platform/win32/filled_text.h"
#include "platform/win32/system_errors.h"

namespace quendo::win32 {

namespace {

constexpr DWORD retry_ms = 250;

text windows_folder() {
    return filled_text([](wchar_t* buffer, UINT size) { return GetSystemWindowsDirectoryW(buffer, size); });
}

}  // namespace

windows_run_lock::windows_run_lock(text folder)
    : path_((folder.empty() ? windows_folder() : folder) + u"\\" + text(run_lock_file_name)) {}

bool windows_run_lock::try_take() {
    if (file_) return true;
    // No sharing: no second holder, whatever it asks for. Deleted as the holder closes
    // it, so that no one else finds a file to hold. Not inheritable: a program still
    // running after the utility has ended must not keep it.
    file_.reset(CreateFileW(wide(path_), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (file_) return true;
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return false;
    raise_system_error(error);
}

bool windows_run_lock::take_within(std::chrono::milliseconds timeout) {
    // Milliseconds since the start, which wrap after 49 days: their difference does not.
    const DWORD start = GetTickCount();
    const auto bound = static_cast<DWORD>(std::clamp<long long>(timeout.count(), 0, INFINITE - 1));
    for (;;) {
        if (try_take()) return true;
        const DWORD waited = GetTickCount() - start;
        if (waited >= bound) return false;
        Sleep(std::min(bound - waited, retry_ms));
    }
}

void windows_run_lock::take() {
    while (!try_take()) Sleep(retry_ms);
}

void windows_run_lock::release() { file_.reset(); }

HANDLE windows_run_lock::retry_timer() {
    if (!timer_) {
        timer_.reset(CreateWaitableTimerW(nullptr, FALSE, nullptr));
        LARGE_INTEGER first;
        first.QuadPart = -static_cast<LONGLONG>(retry_ms) * 10000;  // relative, 100 ns units
        if (!timer_ || !SetWaitableTimer(timer_.get(), &first, retry_ms, nullptr, nullptr, FALSE))
            raise_last_error();
    }
    return timer_.get();
}

}  // namespace quendo::win32
