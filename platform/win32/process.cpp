#include "platform/win32/process.h"

#include <algorithm>
#include <vector>

#include "platform/win32/owned.h"
#include "platform/win32/system_errors.h"

namespace quendo::win32 {

namespace {

class started_process : public process {
public:
    explicit started_process(kernel_handle handle) : handle_(std::move(handle)) {}

    std::optional<int> wait_for(std::chrono::milliseconds timeout) override {
        const auto ms = static_cast<DWORD>(std::min<long long>(timeout.count(), INFINITE - 1));
        switch (WaitForSingleObject(handle_.get(), ms)) {
            case WAIT_OBJECT_0: return exit_code();
            case WAIT_TIMEOUT: return std::nullopt;
            default: raise_last_error();
        }
    }

    int wait() override {
        if (WaitForSingleObject(handle_.get(), INFINITE) != WAIT_OBJECT_0) raise_last_error();
        return exit_code();
    }

    // Signalled once the program has ended, and for as long as the handle is open.
    std::optional<std::intptr_t> native_wait_handle() const override {
        return reinterpret_cast<std::intptr_t>(handle_.get());
    }

private:
    // The exit code of a process that has ended.
    int exit_code() const {
        DWORD code = 0;
        if (!GetExitCodeProcess(handle_.get(), &code)) raise_last_error();
        return static_cast<int>(code);
    }

    kernel_handle handle_;
};

}  // namespace

std::unique_ptr<process> start_program(const text& program, const text& command_line) {
    std::vector<wchar_t> line(command_line.begin(), command_line.end());
    line.push_back(L'\0');  // CreateProcessW may write into the command line
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(wide(program), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        const DWORD error = GetLastError();
        // A program that is not there, whichever level of its path is missing.
        raise_system_error(error == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : error);
    }
    const kernel_handle thread(started.hThread);
    return std::make_unique<started_process>(kernel_handle(started.hProcess));
}

}  // namespace quendo::win32
