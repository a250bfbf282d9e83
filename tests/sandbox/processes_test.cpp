// Programs started on the sandbox machine: how the line is split, where programs are
// found, detached starts, waits, and the machine's commands.log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/sandbox/process.h"
#include "tests/sandbox/file_watch.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo::sandbox {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quendo::testing::wait_until_file_holds;
using testing::temporary_machine;
using testing::working_folder;

class Processes : public ::testing::Test {
protected:
    // A program of the machine: a shell script under a Windows name.
    void program(const fs::path& file, const std::string& script) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "#!/bin/sh\n" << script << "\n";
        fs::permissions(file, fs::perms::owner_all);
    }
    std::string log() {
        std::ifstream in(t.folder() / "commands.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file);
        std::string s;
        std::getline(in, s);
        return s;
    }
    int error_of(const text& command) {
        try {
            os.run_hidden(command);
        } catch (const run_time_error& e) {
            return e.number();
        }
        return 0;
    }

    temporary_machine t;
    sandbox_services os = t.services();
};

TEST_F(Processes, RunHiddenReturnsAtOnceAndTheHandleGivesTheExitCode) {
    // The program goes on only once the test writes to its pipe: were run_hidden to wait
    // for it, the test would hang.
    const fs::path marker = t.root() / "done", go_on = t.root() / "go_on";
    ASSERT_EQ(::mkfifo(go_on.c_str(), 0600), 0);
    program(t.drive_c() / "slow.exe",
            "read line < '" + go_on.string() + "'; touch '" + marker.string() + "'; exit 7");
    auto p = os.run_hidden(u"C:\\slow.exe");
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(p->wait_for(0ms), std::nullopt);
    std::ofstream(go_on) << "go\n";
    EXPECT_EQ(p->wait(), 7);
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_EQ(p->wait_for(0ms), 7);  // asked again, the same answer
    EXPECT_NE(log().find("  exit 7        C:\\slow.exe\n"), std::string::npos) << log();
}

TEST_F(Processes, AProgramRunsDetachedWithTheMachineAndTheWorkingFolder) {
    const fs::path out = t.root() / "out";
    program(t.drive_c() / "probe.exe",
            "{ echo \"$QUENDO_MACHINE\"; pwd; readlink /proc/$$/fd/0; readlink /proc/$$/fd/2;"
            " cut -d' ' -f6 /proc/$$/stat; echo \"$1\"; } > '" +
                out.string() + "'");
    working_folder in_dist(t.dist());
    EXPECT_EQ(os.run_hidden(u"c:\\PROBE /x \"a b\"")->wait(), 0);
    std::ifstream in(out);
    std::string machine, cwd, in0, err2, session, argument;
    std::getline(in, machine), std::getline(in, cwd), std::getline(in, in0), std::getline(in, err2);
    std::getline(in, session), std::getline(in, argument);
    EXPECT_EQ(fs::path(machine), fs::absolute(t.folder()));
    EXPECT_EQ(fs::path(cwd), fs::canonical(t.dist()));
    EXPECT_EQ(in0, "/dev/null");
    EXPECT_EQ(err2, "/dev/null");
    EXPECT_NE(std::stoi(session), ::getsid(0));  // a session of its own, no terminal
    EXPECT_EQ(argument, "/x \"a b\"");           // the rest of the Windows line, as one text
}

TEST_F(Processes, ADroppedHandleLeavesNoZombieAndTheOutcomeIsLogged) {
    // The program tells its process number on a pipe; it cannot end before the test opens
    // the pipe, by which time its handle is gone.
    const fs::path pid_pipe = t.root() / "pid";
    ASSERT_EQ(::mkfifo(pid_pipe.c_str(), 0600), 0);
    program(t.drive_c() / "quick.exe", "echo $$ > '" + pid_pipe.string() + "'");
    os.run_hidden(u"C:\\quick.exe");  // the handle is dropped at once
    const std::string proc = "/proc/" + read(pid_pipe);
    // The outcome is logged once the program is reaped: from then on it is no zombie.
    EXPECT_TRUE(wait_until_file_holds(t.folder() / "commands.log", "  exit 0        C:\\quick.exe\n", 10s))
        << log();
    EXPECT_FALSE(fs::exists(proc)) << "still there (a zombie?)";
}

TEST_F(Processes, TheRunLockIsHeldByOneUtilityAtATimeAndNeverByTheProgramsItStarts) {
    sandbox_services other = t.services();
    auto held = os.run_lock();
    held->take();
    const fs::path out = t.root() / "fds";
    program(t.drive_c() / "fds.exe", "ls -l /proc/$$/fd > '" + out.string() + "'");
    EXPECT_EQ(os.run_hidden(u"C:\\fds.exe")->wait(), 0);
    std::ifstream fds(out);
    const std::string listing{std::istreambuf_iterator<char>(fds), {}};
    EXPECT_NE(listing.find("/dev/null"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("run.lock"), std::string::npos) << listing;

    auto waiting = other.run_lock();
    EXPECT_FALSE(waiting->take_within(0ms));
    EXPECT_FALSE(waiting->take_within(20ms));
    held.reset();  // released
    EXPECT_TRUE(waiting->take_within(0ms));
    EXPECT_FALSE(os.run_lock()->take_within(0ms));
}

TEST_F(Processes, TheRunLockIsFreeOnceReleasedWhileItsHolderLives) {
    sandbox_services other = t.services();
    auto held = os.run_lock();
    held->take();
    held->release();
    auto next = other.run_lock();
    EXPECT_TRUE(next->take_within(0ms));
    held->release();  // not held: nothing to let go
    EXPECT_FALSE(held->take_within(0ms)) << "the next run holds it";
}

TEST_F(Processes, ACommandRecordsItsOwnOutcomeWhenTheUtilityIsGoneBeforeIt) {
    const pid_t utility = ::fork();
    if (utility == 0) {
        // Starts a removal and ends at once, as a utility that dies would.
        os.run_hidden(u"C:\\WINDOWS\\system32\\cmd.exe /c rd \"C:\\missing\" /s /q");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(utility, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // The command runs on alone; its line gets its outcome when it ends.
    const std::string line = "  exit 2        C:\\WINDOWS\\system32\\cmd.exe /c rd \"C:\\missing\" /s /q\n";
    EXPECT_TRUE(wait_until_file_holds(t.folder() / "commands.log", line, 10s)) << log();
}

TEST_F(Processes, BareNamesAreFoundInTheSystemFolderOnly) {
    program(t.dist() / "tool.exe", "exit 0");
    working_folder in_dist(t.dist());
    EXPECT_EQ(error_of(u"tool"), 53);  // never from the working folder
    EXPECT_EQ(error_of(u"tool.exe /s"), 53);
    program(t.drive_c() / "WINDOWS/system32/tool.exe", "exit 3");
    EXPECT_EQ(os.run_hidden(u"TOOL /s")->wait(), 3);
    EXPECT_EQ(os.run_hidden(u"Z:" +
                            [&] {
                                text out;
                                for (const auto& part : fs::canonical(t.dist()).relative_path())
                                    out += u"\\" + from_utf8(part.native());
                                return out;
                            }() +
                            u"\\tool.exe")
                  ->wait(),
              0);
}

TEST_F(Processes, AProgramThatIsNotThereFailsWithError53) {
    EXPECT_EQ(error_of(u" /cCopy /y \"a\" \"b\""), 53);  // ComSpec unset
    EXPECT_EQ(error_of(u""), 53);
    EXPECT_EQ(error_of(u"C:\\WINDOWS\\system32\\missing.exe /c"), 53);
    EXPECT_EQ(error_of(u"C:\\WINDOWS\\system32 /c"), 53);  // a folder
    EXPECT_EQ(error_of(u"C:\\WINDOWS\\system32\\ /c"), 53);
    EXPECT_EQ(error_of(u"D:\\cmd.exe /c"), 53);
    EXPECT_NE(log().find("  not found     C:\\WINDOWS\\system32\\missing.exe /c\n"), std::string::npos)
        << log();
    EXPECT_NE(log().find("  not found      /cCopy /y \"a\" \"b\"\n"), std::string::npos) << log();
}

TEST_F(Processes, TheMachinesCmdIsTheEmulator) {
    std::ofstream(t.dist() / "comdlg32.ocx") << "control";
    const text source = [&] {
        text out = u"Z:";
        for (const auto& part : fs::canonical(t.dist()).relative_path())
            out += u"\\" + from_utf8(part.native());
        return out + u"\\comdlg32.ocx";
    }();
    const text copy =
        os.env_value(u"ComSpec") + u" /cCopy /y \"" + source + u"\" \"c:\\windows\\system32\\comdlg32._ocx\"";
    EXPECT_EQ(os.run_hidden(copy)->wait(), 0);
    EXPECT_TRUE(fs::exists(t.drive_c() / "WINDOWS/system32/comdlg32._ocx"));
    EXPECT_EQ(os.run_hidden(u"regsvr32 c:\\windows\\system32\\comdlg32._ocx /s")->wait(), 0);
    EXPECT_EQ(os.run_hidden(u"regsvr32 c:\\windows\\system32\\missing._ocx /s")->wait(), 3);
    EXPECT_EQ(os.run_hidden(os.env_value(u"ComSpec") + u" /cdir")->wait(), 1);
}

TEST_F(Processes, AQuotedProgramWithBlanksRunsAsAWholeNeverAPrefix) {
    fs::create_directories(t.drive_c() / "Program Files" / "cmd dir");
    fs::create_symlink(temporary_machine::emulator(), t.drive_c() / "Program Files" / "cmd dir" / "cmd.exe");
    program(t.drive_c() / "Program.exe", "touch '" + (t.root() / "planted ran").string() + "'");
    fs::create_directories(t.drive_c() / "gone");
    const text line = u"\"C:\\Program Files\\cmd dir\\cmd.exe\" /c rd \"C:\\gone\" /s /q";
    EXPECT_EQ(os.run_hidden(line)->wait(), 0);
    EXPECT_FALSE(fs::exists(t.drive_c() / "gone"));
    EXPECT_FALSE(fs::exists(t.root() / "planted ran"));
    EXPECT_NE(log().find("  exit 0        " + to_utf8(line) + "\n"), std::string::npos) << log();
}

TEST_F(Processes, ControlCharactersStayOnTheirLogLine) {
    log_command(t.folder() / "commands.log", u"a\nb\tc", "started");
    EXPECT_NE(log().find("  started       a\\x0Ab\\x09c\n"), std::string::npos) << log();
}

}  // namespace
}  // namespace quendo::sandbox
