/*
 * Writes lines to standard output or error, finding the handle on first use: the inherited handle
 * if it is usable, else the parent's console. A console handle takes UTF-16, anything else UTF-8
 * bytes. The first write that fails is kept as the failure text.
 */
#include "platform/win32_front_end/console_output.h"

namespace quendo::win32 {

namespace {

// GetStdHandle gives null when there is no handle and INVALID_HANDLE_VALUE when it fails.
bool usable(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

// The parent's console, attached once for the process; nothing when it has none.
HANDLE parent_console_handle(DWORD which) {
    // A function-local static, so AttachConsole runs once even when both output and error ask.
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!attached) return nullptr;
    if (const HANDLE h = GetStdHandle(which); usable(h)) return h;
    // Windows before 8 does not set the standard handles on attaching.
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    return usable(console) ? console : nullptr;
}

}  // namespace

// The lookup runs once; a null result is cached too, so later lines are dropped without asking
// again.
HANDLE console_output::handle() {
    if (!looked_) {
        looked_ = true;
        const HANDLE given = GetStdHandle(which_);
        handle_ = usable(given) ? given : parent_console_handle(which_);
    }
    return handle_;
}

void console_output::write_line(text_view line) {
    const HANDLE out = handle();
    if (!out) return;
    DWORD mode = 0, written = 0;
    bool whole = false;
    // GetConsoleMode succeeds only on a console handle; pipes and files fall to the byte branch.
    if (GetConsoleMode(out, &mode)) {
        const text with_end = text(line) + u"\r\n";
        whole = WriteConsoleW(out, reinterpret_cast<const wchar_t*>(with_end.data()),
                              static_cast<DWORD>(with_end.size()), &written, nullptr) &&
                written == with_end.size();
    } else {
        const std::string bytes = to_utf8(line) + "\r\n";
        whole = WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                written == bytes.size();
    }
    // A short write counts as failing; only the first failure is recorded.
    if (!whole && !failure_) failure_ = u"Windows error " + decimal(GetLastError());
}

}  // namespace quendo::win32
