// Timing a program against its reference round by round, on a shared machine.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/sandbox/machine.h"

extern char** environ;

namespace quendo::bench {

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs a program in a session of its own, as the utility starts its commands: the
// kernel schedules each session as a group of its own, and on a loaded machine a new
// session's program got a share of the cores different from one in this session's.
// Gives its wall time, from the start to its end; `exit_code` its exit code, or -1 when
// it did not exit.
inline double run_and_time(std::vector<std::string> argv, int& exit_code) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawnattr_t own_session;
    posix_spawnattr_init(&own_session);
    posix_spawnattr_setflags(&own_session, POSIX_SPAWN_SETSID);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], nullptr, &own_session, args.data(), environ);
    posix_spawnattr_destroy(&own_session);
    if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = seconds_since(start);
    exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return seconds;
}

// The same, for a program that must end with 0.
inline double run_and_time(std::vector<std::string> argv) {
    int exit_code = 0;
    const double seconds = run_and_time(argv, exit_code);
    if (exit_code != 0) throw std::runtime_error(argv[0] + " failed");
    return seconds;
}

// Waits until every program started on the machine has ended, by the outcomes its
// commands log fills in. The start-up's registration runs detached; the next timed step
// must not share the cores with it.
inline void wait_for_started_programs(const std::filesystem::path& machine) {
    const std::filesystem::path log = sandbox::machine(machine).commands_log();
    const std::size_t outcome_at = std::string("yyyy-mm-dd hh:mm:ss  ").size();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        std::ifstream in(log);
        std::string line;
        bool running = false;
        while (std::getline(in, line))
            running = running || (line.size() > outcome_at && line.compare(outcome_at, 8, "started ") == 0);
        if (!running) return;
        if (std::chrono::steady_clock::now() > give_up)
            throw std::runtime_error("a program started on the machine did not end");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// `rounds` timed rounds of ours and the reference, who goes first alternating, so that
// neither always meets the other's writeback.
template <class Ours, class Reference>
void alternate_rounds(int rounds, Ours ours, Reference reference) {
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) reference();
        ours();
        if (round % 2 == 0) reference();
    }
}

// A benchmark's run in its work folder, which goes afterwards: its exit code, 1 with the
// failure told on standard error under the benchmark's name.
inline int run_in(const std::filesystem::path& work, const char* name, const std::function<void()>& run) {
    try {
        run();
        std::filesystem::current_path(work.parent_path());
        std::filesystem::remove_all(work);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Each round's ours against the reference run next to it: the load that changes from one
// round to the next falls on both sides of each ratio.
inline std::vector<double> ratios(const std::vector<double>& ours, const std::vector<double>& reference) {
    std::vector<double> out;
    for (std::size_t i = 0; i < ours.size() && i < reference.size(); ++i)
        out.push_back(ours[i] / reference[i]);
    return out;
}

}  // namespace quendo::bench
