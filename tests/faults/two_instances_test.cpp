// Two utilities on one sandbox machine, each a process of its own, installing two
// editions at the same moment: both complete, and both are recorded and in place.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/sandbox/headless_utility.h"

// posix_spawn below hands the children this process's own environment.
extern char** environ;

namespace quendo {
namespace {

namespace fs = std::filesystem;
using testing::sandbox_utility;

// install_one_edition started with its input and output on pipes.
class driver {
public:
    // Starts the helper with its stdin on one pipe and its stdout on another, so that the test can
    // wait for it to be ready and then release it.
    driver(const fs::path& machine, const fs::path& distribution, const std::string& code) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The file actions run in order in the child: the pipe ends are first copied onto 0 and 1,
        // then all four originals are closed, so only the copies on 0 and 1 stay open.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        for (const int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        const std::string program = QUENDO_INSTALL_ONE_EDITION;
        const std::string arguments[] = {program, machine.string(), distribution.string(), code};
        char* argv[] = {const_cast<char*>(arguments[0].c_str()), const_cast<char*>(arguments[1].c_str()),
                        const_cast<char*>(arguments[2].c_str()), const_cast<char*>(arguments[3].c_str()),
                        nullptr};
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0)
            throw std::runtime_error("cannot start " + program);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = ::fdopen(out[0], "r");
    }
    // Closing the input first lets a child still waiting for "go" see end of file before the wait.
    ~driver() {
        if (input_ >= 0) ::close(input_);
        if (output_) std::fclose(output_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }

    // Returns an empty string at end of file. A line longer than 511 bytes comes back in pieces.
    std::string line() {
        char buffer[512];
        if (!std::fgets(buffer, sizeof buffer, output_)) return {};
        std::string l = buffer;
        if (!l.empty() && l.back() == '\n') l.pop_back();
        return l;
    }
    void go() { [[maybe_unused]] const auto written = ::write(input_, "go\n", 3); }
    // The rest of its output and its exit code.
    std::pair<std::string, int> finish() {
        std::string rest, l;
        while (!(l = line()).empty()) rest += l + "\n";
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Resetting the pid keeps the destructor from waiting a second time.
        pid_ = -1;
        return {rest, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    std::FILE* output_ = nullptr;
};

TEST(TwoInstances, InstallingTwoEditionsAtOnceCompletesBoth) {
    // Each round on a fresh machine, where both make the product folder.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        sandbox_utility u{"QuendoCSS", "QuendoEnB"};
        driver first(u.t.folder(), u.t.dist(), "QuendoCSS");
        driver second(u.t.folder(), u.t.dist(), "QuendoEnB");
        // Both helpers must report ready before either is told to go, so that the two installs
        // start at nearly the same moment.
        ASSERT_EQ(first.line(), "ready");
        ASSERT_EQ(second.line(), "ready");
        first.go();
        second.go();
        EXPECT_EQ(first.finish(), std::make_pair(std::string("安装完成\n"), 0));
        EXPECT_EQ(second.finish(), std::make_pair(std::string("安装完成\n"), 0));

        // Both editions must be recorded, and their files and desktop shortcuts must be in place.
        EXPECT_TRUE(u.recorded(u"QuendoCSS"));
        EXPECT_TRUE(u.recorded(u"QuendoEnB"));
        EXPECT_TRUE(fs::exists(u.product() / "QuendoCSS" / "FormPaper" / "paper1.dat"));
        EXPECT_TRUE(fs::exists(u.product() / "QuendoEnB" / "QuendoEnB.exe"));
        EXPECT_TRUE(fs::exists(u.desktop() / "QuendoCSS报告.lnk"));
        EXPECT_TRUE(fs::exists(u.desktop() / "QuendoEnB程序.lnk"));
    }
}

}  // namespace
}  // namespace quendo
