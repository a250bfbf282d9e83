// Copies that fail on a real sandbox machine, run unattended as a deployment runs them:
// a copy that hangs is given up after its bound with exit code 8, the emulator killed;
// a repair over files another program holds ends with exit code 7, each such file in
// the log with why.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "tests/faults/unattended_machine.h"

namespace quendo {
namespace {

using testing::unattended_machine;

bool logged(const std::vector<text>& lines, const text& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const text& l) { return l.find(part) != text::npos; });
}

std::string whole(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The emulator, told to hang, makes no progress: the run gives it up after the bound set
// in the machine's environment, kills it, and ends with 8.
TEST(FailedCopiesUnattended, AHungCopyIsGivenUpAndEnded) {
    unattended_machine m;
    std::ofstream(m.t.folder() / "environment", std::ios::app) << "QUENDO_COPY_STALL_SECONDS=1\n";
    m.host.reset();
    m.os.emplace(m.t.folder(), m.t.dist(), sandbox::testing::temporary_machine::emulator());
    m.host.emplace(*m.os);
    ::setenv("QUENDO_WINCMD_XCOPY_HANGS", "1", 1);
    const auto started = std::chrono::steady_clock::now();
    const int code = m.run({u"/install", u"QuendoCSS"});
    ::unsetenv("QUENDO_WINCMD_XCOPY_HANGS");
    EXPECT_EQ(code, 8);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    const auto& log = m.host->error.lines;
    EXPECT_TRUE(logged(log, u"软件包复制停滞，已停止，安装未完成（1 秒内没有写入任何文件）"));
    EXPECT_TRUE(logged(log, u"given up: no progress, ended with the programs it started"));
    EXPECT_TRUE(logged(log, u"exit code 8 (the copy made no progress and was stopped)"));
    // The machine's own record of the command: killed, not left running.
    EXPECT_NE(whole(m.t.folder() / "commands.log").find("signal 9"), std::string::npos)
        << whole(m.t.folder() / "commands.log");
}

TEST(FailedCopiesUnattended, ARepairOverFilesInUseEndsWithItsOwnCode) {
    unattended_machine m;
    ASSERT_EQ(m.run({u"/install", u"QuendoCSS"}), 0);
    testing::write_file(m.t.dist() / "QuendoCSS" / "QuendoCSS.exe", "a newer program");
    // The exam program runs: on the sandbox machine, a lock held on its file.
    const int held = ::open((m.installed() / "QuendoCSS.exe").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    const int code = m.run({u"/install", u"QuendoCSS"});
    ::close(held);
    EXPECT_EQ(code, 7);
    const auto& log = m.host->error.lines;
    EXPECT_TRUE(logged(log, u"软件包复制失败，安装未完成（错误代码 5）"));
    EXPECT_TRUE(
        logged(log,
               u"QuendoCSS\\QuendoCSS.exe\tnot copied: another size; in use: another program holds it "
               u"open (close the exam programs on the PC)"));
    EXPECT_TRUE(logged(log, u"exit code 7 (files in use: close the exam programs on the PC)"));
    // Closed, the repair runs through.
    EXPECT_EQ(m.run({u"/install", u"QuendoCSS"}), 0);
}

// A damaged store is named in the log with what the administrator can do about it; no
// re-run would repair it.
TEST(FailedCopiesUnattended, ADamagedStoreIsLoggedWithWhatToDo) {
    unattended_machine m;
    testing::write_file(m.t.folder() / "registry.sqlite3", std::string(4096, 'x'));
    EXPECT_EQ(m.run({u"/install", u"QuendoCSS"}), 4);
    const text file = from_utf8((m.t.folder() / "registry.sqlite3").string());
    EXPECT_TRUE(logged(m.host->error.lines, u"message\t实时错误 '75': |  | 路径/文件访问错误：" + file));
    EXPECT_TRUE(
        logged(m.host->error.lines,
               u"run-time error 75\tthe store is damaged or cannot be read: restore it from a backup"))
        << [&] {
               std::string all;
               for (const auto& l : m.host->error.lines) all += to_utf8(l) + "\n";
               return all;
           }();
}

}  // namespace
}  // namespace quendo
