#include "platform/win32/process.h"

#include <algorithm>
#include <vector>

#include "platform/win32/owned.h"
#include "platform/win32/progress_watch.h"
#include "platform/win32/system_errors.h"

namespace quendo::win32 {

namespace {

class started_process : public process {
public:
    explicit started_process(kernel_handle handle) : handle_(std::move(handle)) {}

    ~started_process() override {
        if (!watch_) return;
        watch_->stop();
        // A job closed ends its programs: one that still runs keeps its job until the
        // utility ends, as the programs of the common job do.
        if (WaitForSingleObject(handle_.get(), 0) != WAIT_OBJECT_0) job_.release();
    }

    // The program's own job, and the watch that ends that job's programs when they make no
    // progress. The watch ends before the program's end is told, so that given_up is settled.
    void watch_progress(kernel_handle job, const text& folder, std::chrono::seconds bound) {
        job_ = std::move(job);
        watch_ = start_progress_watch(folder, bound, [job = job_.get(), process = handle_.get()] {
            // A program that could join no job of its own (inside another job before
            // Windows 8) is ended alone.
            if (job) TerminateJobObject(job, 1);
            TerminateProcess(process, 1);
        });
    }

    bool given_up() const override { return watch_ && watch_->gave_up(); }

    std::optional<int> wait_for(std::chrono::milliseconds timeout) override {
        const auto ms = static_cast<DWORD>(std::min<long long>(timeout.count(), INFINITE - 1));
        switch (WaitForSingleObject(handle_.get(), ms)) {
            case WAIT_OBJECT_0: return ended();
            case WAIT_TIMEOUT: return std::nullopt;
            default: raise_last_error();
        }
    }

    int wait() override {
        if (WaitForSingleObject(handle_.get(), INFINITE) != WAIT_OBJECT_0) raise_last_error();
        return ended();
    }

    // Signalled once the program has ended, and for as long as the handle is open.
    std::optional<std::intptr_t> native_wait_handle() const override {
        return reinterpret_cast<std::intptr_t>(handle_.get());
    }

private:
    // The exit code of a process that has ended, its watch over.
    int ended() {
        if (watch_) watch_->stop();
        DWORD code = 0;
        if (!GetExitCodeProcess(handle_.get(), &code)) raise_last_error();
        return static_cast<int>(code);
    }

    kernel_handle handle_;
    kernel_handle job_;
    std::unique_ptr<progress_watch> watch_;
};

// A job that ends every program still in it (and what they started) when its last handle
// is closed; nothing when none can be made.
kernel_handle new_job() {
    kernel_handle made(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (made &&
        !SetInformationJobObject(made.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        made.reset();
    return made;
}

// The job every program this utility starts goes into. Its handle is never closed
// by the utility: the system closes it as the utility ends, in whatever way, and the
// job then ends every program still in it, so that no copy or removal goes on writing
// after its run. Nothing when no job can be made.
HANDLE programs_job() {
    static const HANDLE job = new_job().release();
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

// Starts the program suspended, puts it in `job` (when there is one) and lets it run.
std::unique_ptr<started_process> start_in_job(const text& program, const text& command_line,
                                              const text& working_folder, HANDLE job) {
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
    if (job) AssignProcessToJobObject(job, handle.get());
    if (ResumeThread(thread.get()) == static_cast<DWORD>(-1)) {
        const DWORD error = GetLastError();
        TerminateProcess(handle.get(), 1);
        raise_system_error(error);
    }
    return std::make_unique<started_process>(std::move(handle));
}

}  // namespace

std::unique_ptr<process> start_program(const text& program, const text& command_line,
                                       const text& working_folder) {
    return start_in_job(program, command_line, working_folder, programs_job());
}

std::unique_ptr<process> start_watched_program(const text& program, const text& command_line,
                                               const text& working_folder, const text& folder,
                                               std::chrono::seconds stall_bound) {
    // A job of its own, so that giving it up ends its programs and no other's; one that
    // cannot be made leaves the program in the common job, ended alone when given up.
    kernel_handle job = new_job();
    auto started = start_in_job(program, command_line, working_folder, job ? job.get() : programs_job());
    started->watch_progress(std::move(job), folder, stall_bound);
    return started;
}

}  // namespace quendo::win32
