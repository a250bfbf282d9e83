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

// The job every program this utility starts goes into. Its handle is never closed
// by the utility: the system closes it as the utility ends, in whatever way, and the
// job then ends every program still in it (and what they started), so that no copy
// or removal goes on writing after its run. Nothing when no job can be made.
HANDLE programs_job() {
    static const HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (made &&
            !SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(made);
            made = nullptr;
        }
        return made;
    }();
    return job;
}

// CreateProcessW, the program suspended until it is in the job. A utility that runs in
// a job of its own (a remote shell's, a scheduler's) asks for its programs to break
// away from it, so that they can join ours; a job that allows no breakaway refuses
// that, and then they start in it as before.
bool create_suspended(const text& program, wchar_t* line, const text& working_folder, STARTUPINFOW& startup,
                      PROCESS_INFORMATION& started) {
    for (const DWORD breakaway : {DWORD{CREATE_BREAKAWAY_FROM_JOB}, DWORD{0}}) {
        if (CreateProcessW(wide(program), line, nullptr, nullptr, FALSE, CREATE_SUSPENDED | breakaway,
                           nullptr, wide(working_folder), &startup, &started))
            return true;
        if (GetLastError() != ERROR_ACCESS_DENIED) return false;
    }
    return false;
}

}  // namespace

std::unique_ptr<process> start_program(const text& program, const text& command_line,
                                       const text& working_folder) {
    std::vector<wchar_t> line(command_line.begin(), command_line.end());
    line.push_back(L'\0');  // CreateProcessW may write into the command line
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started{};
    if (!create_suspended(program, line.data(), working_folder, startup, started)) {
        const DWORD error = GetLastError();
        // A program that is not there, whichever level of its path is missing.
        raise_system_error(error == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : error);
    }
    kernel_handle handle(started.hProcess);
    const kernel_handle thread(started.hThread);
    // Before Windows 8 a program in another job (one that allows no breakaway) can join
    // no second one: that job then decides how long it lives.
    if (const HANDLE job = programs_job()) AssignProcessToJobObject(job, handle.get());
    if (ResumeThread(thread.get()) == static_cast<DWORD>(-1)) {
        const DWORD error = GetLastError();
        TerminateProcess(handle.get(), 1);
        raise_system_error(error);
    }
    return std::make_unique<started_process>(std::move(handle));
}

}  // namespace quendo::win32
