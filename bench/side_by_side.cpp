// Starts commands in turn, round after round, so that a shared machine's changing load
// falls on all of them alike; prints for each its median wall time, its median peak
// resident memory, and the median of the rounds' ratios of the first command's time to
// its own; then the same for the CPU time of the process itself (user and system), which
// a loaded machine stretches far less than the wall time.
//
//   side_by_side ROUNDS COMMAND...     (each COMMAND one argument, words split on blanks)
//   prints per command:
//   "<median seconds> <median peak KiB> <median ratio> <median CPU seconds> <median CPU ratio>"
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct sample {
    double seconds;
    long peak_kib;
    double cpu_seconds;
};

double seconds_of(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

std::vector<std::string> words(const std::string& command) {
    std::istringstream in(command);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Runs the command with its output thrown away; false when it did not end with 0.
bool run(const std::string& command, sample& measured) {
    std::vector<std::string> argv = words(command);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    measured = {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                usage.ru_maxrss, seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime)};
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS COMMAND...\n", argv[0]);
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    const std::vector<std::string> commands(argv + 2, argv + argc);
    std::vector<std::vector<sample>> samples(commands.size());
    for (int round = -1; round < rounds; ++round) {  // round -1 warms the caches up
        // Each round starts with the next command, so none always follows the same one.
        for (std::size_t k = 0; k < commands.size(); ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(round + 1)) % commands.size();
            sample s{};
            if (!run(commands[i], s)) {
                std::fprintf(stderr, "side_by_side: %s failed\n", commands[i].c_str());
                return 1;
            }
            if (round >= 0) samples[i].push_back(s);
        }
    }
    for (const auto& taken : samples) {
        std::vector<double> seconds, ratios, cpu, cpu_ratios;
        std::vector<long> peaks;
        for (std::size_t round = 0; round < taken.size(); ++round) {
            seconds.push_back(taken[round].seconds);
            peaks.push_back(taken[round].peak_kib);
            ratios.push_back(samples[0][round].seconds / taken[round].seconds);
            cpu.push_back(taken[round].cpu_seconds);
            cpu_ratios.push_back(samples[0][round].cpu_seconds / taken[round].cpu_seconds);
        }
        std::printf("%.4f %ld %.4f %.4f %.4f\n", median(seconds), median(peaks), median(ratios), median(cpu),
                    median(cpu_ratios));
    }
    return 0;
}
