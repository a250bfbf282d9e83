#include "platform/sandbox/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "platform/sandbox/progress_watch.h"
#include "platform/sandbox/system_errors.h"

extern char** environ;

namespace quendo::sandbox {

namespace {

// How a program ended: its exit code, and the words commands.log gives it.
struct outcome {
    int exit_code;
    std::string text;
};

// Waits until the process behind the pidfd has ended, at most `timeout_ms` (-1: no
// limit); then ends its watch (which must not signal a pid that is reaped), reaps it and
// gives its outcome.
std::optional<outcome> await(int pidfd, int timeout_ms, progress_watch* watch) {
    pollfd p{pidfd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, timeout_ms);
    } while (ready < 0 && errno == EINTR && timeout_ms < 0);
    if (ready <= 0) return std::nullopt;
    if (watch) watch->stop();
    siginfo_t info{};
    int rc;
    do {
        rc = ::waitid(P_PIDFD, static_cast<id_t>(pidfd), &info, WEXITED);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) return outcome{-1, "exit ?"};
    if (info.si_code == CLD_EXITED) return outcome{info.si_status, "exit " + std::to_string(info.si_status)};
    return outcome{128 + info.si_status, "signal " + std::to_string(info.si_status)};
}

class started_process : public process {
public:
    started_process(int pidfd, std::optional<log_line> log) : pidfd_(pidfd), log_(std::move(log)) {}

    ~started_process() override {
        if (exit_code_) return;
        // Nobody waits any more: the watch ends, and a thread of its own reaps the program
        // when it ends, so it leaves no zombie behind, and records its outcome.
        watch_.reset();
        std::thread([pidfd = pidfd_, log = std::move(log_)] {
            if (auto ended = await(pidfd, -1, nullptr); ended && log) log_outcome(*log, ended->text);
            ::close(pidfd);
        }).detach();
    }

    // Gives the program, and every program of its session, up when `watch` sees no
    // progress. The program is not reaped before the watch has ended, so its pid (its
    // session's and group's too) names it all the while.
    void watch_progress(pid_t pid, stall_watch watch) {
        watch_ = start_progress_watch(std::move(watch.folders), watch.bound, [pid, pidfd = pidfd_] {
            ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
            ::kill(-pid, SIGKILL);
        });
    }

    std::optional<int> wait_for(std::chrono::milliseconds timeout) override {
        if (!exit_code_) {
            const auto ms = std::clamp<long long>(timeout.count(), 0, INT_MAX);
            finish(await(pidfd_, static_cast<int>(ms), watch_.get()));
        }
        return exit_code_;
    }

    int wait() override {
        while (!exit_code_) finish(await(pidfd_, -1, watch_.get()));
        return *exit_code_;
    }

    std::optional<std::intptr_t> native_wait_handle() const override {
        if (exit_code_) return std::nullopt;  // seen to end: the pidfd is closed
        return pidfd_;
    }

    bool given_up() const override { return watch_ && watch_->gave_up(); }

private:
    void finish(std::optional<outcome> ended) {
        if (!ended) return;
        exit_code_ = ended->exit_code;
        if (log_) log_outcome(*log_, ended->text);
        ::close(pidfd_);
    }

    int pidfd_;
    std::optional<log_line> log_;
    std::optional<int> exit_code_;
    std::unique_ptr<progress_watch> watch_;
};

[[noreturn]] void cannot_start(int error) {
    // A program that is not there, whichever level of its path is missing.
    if (error == ENOENT || error == ENOTDIR) raise(error_number::file_not_found);
    raise_system_error(error);
}

}  // namespace

std::unique_ptr<process> start_program(const std::filesystem::path& executable, const text& arguments,
                                       const std::filesystem::path& machine_folder,
                                       std::optional<log_line> log, std::optional<stall_watch> watch) {
    const std::string program = executable.string();
    const std::string argument = to_utf8(arguments);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    if (!arguments.empty()) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const std::string machine = "QUENDO_MACHINE=" + std::filesystem::absolute(machine_folder).string();
    const std::string line_variable = std::string(log_line_variable) + "=";
    const std::string line = log ? line_variable + log_line_reference(*log) : std::string();
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (!entry.starts_with("QUENDO_MACHINE=") && !entry.starts_with(line_variable)) envp.push_back(*e);
    }
    envp.push_back(const_cast<char*>(machine.c_str()));
    if (log) envp.push_back(const_cast<char*>(line.c_str()));
    envp.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (error != 0) {
        if (log) log_outcome(*log, "not started");
        cannot_start(error);
    }
    // The child is not reaped before this, so the pid still names it.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        // A program that could not be followed is not left running unseen.
        ::kill(pid, SIGKILL);
        int status;
        ::waitpid(pid, &status, 0);
        if (log) log_outcome(*log, "not started");
        raise(error_number::invalid_argument);
    }
    auto started = std::make_unique<started_process>(pidfd, std::move(log));
    if (watch) started->watch_progress(pid, std::move(*watch));
    return started;
}

}  // namespace quendo::sandbox
