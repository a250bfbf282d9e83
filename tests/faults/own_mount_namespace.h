// Probes that mount (a folder bound inside another, a small full disk) run in a child
// process with a mount namespace of its own: as root, or as the root of a user namespace
// of its own where the system allows one. Their mounts vanish with the child and are
// never seen by the rest of the machine.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace quendo::testing {

// Why this process may not mount, or nothing when it now may.
inline std::optional<std::string> enter_own_mount_namespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const std::string as_root = std::strerror(errno);
        const auto uid = ::getuid();
        const auto gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return "no mount namespace of its own (" + as_root + "), nor a user namespace (" +
                   std::strerror(errno) + ")";
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream uid_map("/proc/self/uid_map");
        uid_map << "0 " << uid << " 1";
        std::ofstream gid_map("/proc/self/gid_map");
        gid_map << "0 " << gid << " 1";
        if (!uid_map.flush() || !gid_map.flush())
            return std::string("the user namespace takes no identity map");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts cannot be made private: ") + std::strerror(errno);
    return std::nullopt;
}

struct probe_outcome {
    std::optional<std::string> not_run;  // why the probe could not run here
    std::string findings;                // what the probe found wrong; empty when nothing
};

// Runs `probe` in a child process with its own mount namespace. The probe returns what
// it found wrong, one line each; nothing when all is well.
inline probe_outcome with_own_mounts(const std::function<std::string()>& probe) {
    constexpr int cannot_mount = 77;
    int report[2];
    if (::pipe(report) != 0) return {std::nullopt, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        std::string findings;
        int status = 0;
        if (const auto why = enter_own_mount_namespace()) {
            findings = *why;
            status = cannot_mount;
        } else {
            try {
                findings = probe();
            } catch (const std::exception& e) {
                findings = std::string("the probe failed: ") + e.what();
            }
        }
        [[maybe_unused]] const auto written = ::write(report[1], findings.data(), findings.size());
        ::_exit(status);
    }
    ::close(report[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == cannot_mount) return {text, {}};
    if (!WIFEXITED(status)) text += "the probe died (status " + std::to_string(status) + ")";
    return {std::nullopt, text};
}

}  // namespace quendo::testing
