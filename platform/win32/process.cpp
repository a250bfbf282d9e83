#include "platform/win32/process.h"

#include <algorithm>

#include "platform/win32/system_errors.h"

namespace quendo::win32 {

std::optional<int> windows_process::wait_for(std::chrono::milliseconds timeout) {
    const auto ms = static_cast<DWORD>(std::min<long long>(timeout.count(), INFINITE - 1));
    switch (WaitForSingleObject(handle_.get(), ms)) {
        case WAIT_OBJECT_0: return exit_code();
        case WAIT_TIMEOUT: return std::nullopt;
        default: raise_last_error();
    }
}

int windows_process::wait() {
    if (WaitForSingleObject(handle_.get(), INFINITE) != WAIT_OBJECT_0) raise_last_error();
    return exit_code();
}

int windows_process::exit_code() const {
    DWORD code = 0;
    if (!GetExitCodeProcess(handle_.get(), &code)) raise_last_error();
    return static_cast<int>(code);
}

}  // namespace quendo::win32
