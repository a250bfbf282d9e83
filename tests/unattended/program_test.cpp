// The Linux program's unattended mode, run as a process from the demo distribution
// folder on a fresh sandbox machine, with no display: exit codes, standard output and
// error, the log file, and what lands on the machine.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/sandbox/file_watch.h"

namespace quendo::testing {
namespace {

namespace fs = std::filesystem;
// The demo distribution folder, set at build time, that holds quendo-setup, quendo-setup-qt and
// quendo-wincmd.
const fs::path dist = QUENDO_DIST_FOLDER;

// exit_code is -1 when the process did not exit normally; error holds what the program wrote to
// standard error.
struct outcome {
    int exit_code;
    std::string out, error;
};

// Each test gets its own temporary root holding the machine folder, the logs and captured standard
// error; the destructor removes it with everything in it.
class UnattendedProgram : public ::testing::Test {
protected:
    fs::path root;
    UnattendedProgram() {
        std::string pattern = (fs::temp_directory_path() / "quendo-unattended-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern has to be a writable buffer.
        root = ::mkdtemp(pattern.data());
    }
    ~UnattendedProgram() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path machine() const { return root / "machine"; }
    // These are the Linux paths, inside the sandbox machine's drive_c, of the product folder and
    // the setup user's desktop.
    fs::path product() const { return machine() / "drive_c/Program Files/ZELK_NumBrel/Quendo"; }
    fs::path desktop() const { return machine() / "drive_c/Documents and Settings/setup/桌面"; }

    // quendo-setup with `arguments` (shell words), started in the temporary folder, with
    // `environment` (NAME='value' words) added to its environment.
    outcome run(const std::string& arguments, const std::string& environment = "",
                const fs::path& program = dist / "quendo-setup") const {
        return finish(start(arguments, environment, program));
    }

    FILE* start(const std::string& arguments, const std::string& environment = "",
                const fs::path& program = dist / "quendo-setup") const {
        // The shell line first enters the root, so relative log names land there. It then unsets
        // the display variables, names the machine in QUENDO_MACHINE and sends standard error to a
        // file. The arguments are pasted unquoted, so a test can add redirections such as ">
        // listed.json".
        const std::string command =
            "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
            environment + " QUENDO_MACHINE='" + machine().string() + "' '" + program.string() + "' " +
            arguments + " 2>'" + (root / "stderr").string() + "'";
        // Standard output comes through the returned pipe; a started run must be passed to finish,
        // which waits for it.
        return ::popen(command.c_str(), "r");
    }
    outcome finish(FILE* pipe) const {
        std::string out;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        // pclose waits for the shell and gives its wait status, so the stderr file is read only
        // once it is complete.
        const int status = ::pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, read_file(root / "stderr")};
    }
};

TEST_F(UnattendedProgram, InstallsListsAndRemovesWithDocumentedExitCodes) {
    // Installing first means the list, the removal and the second removal below all see QuendoCSS
    // installed.
    const outcome installed = run("/install QuendoCSS");
    ASSERT_EQ(installed.exit_code, 0) << installed.error;
    EXPECT_EQ(installed.out, "");
    // Without /log, the tab-separated log lines go to standard error and standard output stays
    // empty.
    EXPECT_NE(installed.error.find("\tmessage\t安装完成\n"), std::string::npos) << installed.error;
    EXPECT_TRUE(fs::is_regular_file(product() / "QuendoCSS/QuendoCSS.exe"));
    for (const char* link : {"QuendoCSS程序.lnk", "QuendoCSS试卷.lnk", "QuendoCSS报告.lnk"})
        EXPECT_TRUE(fs::is_regular_file(desktop() / link)) << link;

    const outcome listed = run("-LIST");
    ASSERT_EQ(listed.exit_code, 0) << listed.error;
    EXPECT_NE(listed.out.find(
                  "QuendoCSS\t(简体汉字-高级管理)\tyes\tC:\\\\Program Files\\\\ZELK_NumBrel\\\\Quendo\\\\"
                  "QuendoCSS\\\\\t"),
              std::string::npos)
        << listed.out;
    // Nine lines, the same count as the editions the JSON output reports further down.
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 9);

    const outcome removed = run("/uninstall QuendoCSS /log removal.log");
    ASSERT_EQ(removed.exit_code, 0) << removed.error;
    // With /log the lines go to the file instead, so standard error must be empty.
    EXPECT_EQ(removed.error, "") << "the lines go to the log file";
    const std::string log = read_file(root / "removal.log");
    EXPECT_NE(log.find("\tmessage\t         QuendoCSS已经卸载\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tend\texit code 0 (done)\n"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(product() / "QuendoCSS"));

    // Removing an edition that is already gone exits 2, while removing all with nothing left exits
    // 0.
    EXPECT_EQ(run("/uninstall QuendoCSS").exit_code, 2);
    EXPECT_EQ(run("/uninstall all").exit_code, 0);
}

TEST_F(UnattendedProgram, ACopyThatFailsExits3) {
    // A file where the package has a folder: xcopy cannot make the folder.
    fs::create_directories(product() / "QuendoCSM");
    // A plain file named FormPaper stands where the package needs a folder. xcopy then ends with
    // 5, the run ends with its own 3, and no shortcut is made.
    std::ofstream(product() / "QuendoCSM/FormPaper") << "in the way";
    const outcome failed = run("/install QuendoCSM /log install.log");
    EXPECT_EQ(failed.exit_code, 3);
    const std::string log = read_file(root / "install.log");
    EXPECT_NE(log.find("xcopy.exe /e /y"), std::string::npos);
    EXPECT_NE(log.find("\texit code 5\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tend\texit code 3 (failed)\n"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(desktop() / "QuendoCSM程序.lnk"));
}

TEST_F(UnattendedProgram, VerifyFindsADamagedPcAndInstallRepairsIt) {
    ASSERT_EQ(run("/install QuendoCSS").exit_code, 0);
    const outcome complete = run("/verify QuendoCSS");
    EXPECT_EQ(complete.exit_code, 0) << complete.error;
    EXPECT_EQ(complete.out, "");

    // What a student might do: the program file and a shortcut deleted.
    fs::remove(product() / "QuendoCSS/QuendoCSS.exe");
    fs::remove(desktop() / "QuendoCSS试卷.lnk");
    const outcome damaged = run("/verify all");
    EXPECT_EQ(damaged.exit_code, 3) << damaged.error;
    // Paths in the tab-separated output have each backslash doubled.
    const std::string folder = "C:\\\\Program Files\\\\ZELK_NumBrel\\\\Quendo\\\\QuendoCSS\\\\";
    EXPECT_EQ(damaged.out, "QuendoCSS\t" + folder + "\tmissing\t" + folder + "QuendoCSS.exe\n" +
                               "QuendoCSS\t" + folder +
                               "\tshortcut_missing\t"
                               "C:\\\\Documents and Settings\\\\setup\\\\桌面\\\\QuendoCSS试卷.lnk\n");

    // The JSON is valid and says the same; a program reads it.
    const outcome json = run("/list /json /verify > listed.json");
    // The listing exits 0 even for an incomplete folder; it only reports the problems.
    EXPECT_EQ(json.exit_code, 0) << json.error;
    // python3 parses the file and prints the edition count, the first folder's complete flag and
    // its problem kinds.
    const std::string read_back =
        "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); f=d[\"editions\"][0][\"folders\"][0]; "
        "print(len(d[\"editions\"]), f[\"complete\"], [p[\"what\"] for p in f[\"problems\"]])' '" +
        (root / "listed.json").string() + "'";
    FILE* python = ::popen(read_back.c_str(), "r");
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, python), nullptr);
    ::pclose(python);
    // Python prints False with a capital letter and the list in its repr form, with single quotes.
    EXPECT_EQ(std::string(line), "9 False ['missing', 'shortcut_missing']\n");

    const outcome repaired = run("/install QuendoCSS");
    EXPECT_EQ(repaired.exit_code, 0) << repaired.error;
    EXPECT_EQ(run("/verify QuendoCSS").exit_code, 0);
    // QuendoEnB was never installed, so verifying it exits 2.
    EXPECT_EQ(run("/verify QuendoEnB").exit_code, 2);
}

TEST_F(UnattendedProgram, AnOutputThatCannotBeWrittenExits4WithTheReason) {
    // /dev/full fails every write with ENOSPC, so the run ends with 4, the run-time error code,
    // and states the reason.
    const outcome full = run("/list > /dev/full");
    EXPECT_EQ(full.exit_code, 4);
    EXPECT_NE(full.error.find("quendo-setup: cannot write standard output: "), std::string::npos)
        << full.error;
    EXPECT_NE(full.error.find("\tend\texit code 4 (run-time error)\n"), std::string::npos) << full.error;

    const outcome log = run("/list /log /dev/full");
    EXPECT_EQ(log.exit_code, 4);
    EXPECT_NE(log.error.find("quendo-setup: cannot write the log /dev/full: "), std::string::npos)
        << log.error;

    // Even the usage text must report a write it could not make.
    EXPECT_EQ(run("/help > /dev/full").exit_code, 4);
}

// Without ProgramFiles the shared Common Files folders have no place: the removal lists
// them instead of removing them from the root of drive C:.
TEST_F(UnattendedProgram, WithoutProgramFilesTheEverythingRemovalLeavesTheDriveRootAlone) {
    // This first run creates the machine folder and its environment file, which the test then
    // edits.
    ASSERT_EQ(run("/list").exit_code, 0);  // makes the machine
    const fs::path environment = machine() / "environment";
    std::string kept;
    std::istringstream lines(read_file(environment));
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("ProgramFiles=")) kept += line + "\n";
    std::ofstream(environment, std::ios::trunc) << kept;
    // A user's file under C:\Common Files, where the shared folders would land if their paths
    // started from the drive root; it must survive the removal, which ends with 3.
    fs::create_directories(machine() / "drive_c/Common Files/exreg");
    std::ofstream(machine() / "drive_c/Common Files/exreg/mine.txt") << "mine";

    const outcome removal = run("/uninstall all");
    EXPECT_EQ(removal.exit_code, 3) << removal.error;
    EXPECT_EQ(read_file(machine() / "drive_c/Common Files/exreg/mine.txt"), "mine");
    EXPECT_NE(removal.error.find("\\Common Files\\exreg\\：路径不完整"), std::string::npos) << removal.error;
}

TEST_F(UnattendedProgram, AProgramFolderWindowsCannotNameExits1WithTheReasonLogged) {
    // A folder name ending in a dot cannot be named on Windows, which drops trailing dots, as the
    // path test shows for "a.".
    const fs::path unnameable = root / "dist.";
    fs::create_directories(unnameable);
    // quendo-wincmd is copied along, so the folder holds the same programs as dist and only its
    // name differs.
    for (const char* program : {"quendo-setup", "quendo-wincmd"})
        fs::copy_file(dist / program, unnameable / program);
    const std::string command = "cd '" + root.string() + "' && QUENDO_MACHINE='" + machine().string() +
                                "' '" + (unnameable / "quendo-setup").string() +
                                "' /list /log list.log 2>/dev/null";
    // Standard error is discarded, so only the exit status and the log are checked.
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    const std::string log = read_file(root / "list.log");
    EXPECT_NE(log.find("\tprogram folder\tthis folder's path cannot be named on Windows: "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\tend\texit code 1 (bad command line)\n"), std::string::npos) << log;
    // The program folder is refused before any machine folder is made.
    EXPECT_FALSE(fs::exists(machine()));
}

// Another utility's run on the same machine, played by the test holding the run lock.
class run_lock_holder {
public:
    // Takes the exclusive flock on run.lock that the runs wait for; the lock lasts as long as the
    // descriptor stays open.
    explicit run_lock_holder(const fs::path& file)
        : descriptor_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        EXPECT_EQ(::flock(descriptor_, LOCK_EX), 0);
    }
    ~run_lock_holder() { release(); }
    // Closing the descriptor frees the lock. Because descriptor_ is then set to -1, the
    // destructor's second call does nothing.
    void release() {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = -1;
    }

private:
    int descriptor_;
};

TEST_F(UnattendedProgram, ARunWaitsForAnotherOneAndGivesUpAfterTheWaitWith5) {
    // run.lock lives in the machine folder, so a first run has to make the machine.
    ASSERT_EQ(run("/list").exit_code, 0);  // makes the machine
    run_lock_holder other_run(machine() / "run.lock");

    // With /wait 1 the run waits up to one second, gives up, logs that and exits 5 without
    // installing.
    const outcome busy = run("/install QuendoCSS /wait 1");
    EXPECT_EQ(busy.exit_code, 5) << busy.error;
    EXPECT_NE(busy.error.find("\tstill held: gave up\n"), std::string::npos) << busy.error;
    EXPECT_FALSE(fs::exists(product() / "QuendoCSS"));

    // Freed while the second run waits: that run goes on and installs.
    FILE* waiting = start("/install QuendoCSS /wait 600 /log wait.log");
    // The lock is freed only after the log shows the run waiting, so the test really covers a
    // release during the wait; the test gives up after one minute.
    ASSERT_TRUE(wait_until_file_holds(root / "wait.log", "\twaiting up to 600 s\n", std::chrono::minutes(1)))
        << "the second run never waited: " << read_file(root / "wait.log");
    other_run.release();
    const outcome installed = finish(waiting);
    EXPECT_EQ(installed.exit_code, 0) << read_file(root / "wait.log");
    EXPECT_TRUE(fs::is_regular_file(product() / "QuendoCSS/QuendoCSS.exe"));
}

// A verification never reads a folder another run is still copying or removing: it
// waits for that run as a run does, and a PC kept busy is busy, not incomplete.
TEST_F(UnattendedProgram, AVerificationWaitsForAnotherRunAndGivesUpWith5) {
    ASSERT_EQ(run("/install QuendoCSS").exit_code, 0);
    run_lock_holder other_run(machine() / "run.lock");
    for (const char* verification : {"/verify QuendoCSS", "/verify all", "/list /json /verify"}) {
        // /wait 0 gives up at once; each form must exit 5 and print nothing on standard output.
        const outcome busy = run(std::string(verification) + " /wait 0");
        EXPECT_EQ(busy.exit_code, 5) << verification << ": " << busy.error;
        EXPECT_NE(busy.error.find("\tstill held: gave up\n"), std::string::npos) << busy.error;
        EXPECT_EQ(busy.out, "") << verification;
    }
    other_run.release();
    EXPECT_EQ(run("/verify QuendoCSS /wait 0").exit_code, 0);
    EXPECT_EQ(run("/list /json /verify /wait 0").exit_code, 0);
}

TEST_F(UnattendedProgram, ABadCommandLineExits1WithTheUsageAndTouchesNoMachine) {
    const outcome refused = run("/install QuendoCSS /silent");
    EXPECT_EQ(refused.exit_code, 1);
    // rfind at position 0 checks a prefix: the unknown word first, then the usage.
    EXPECT_EQ(refused.error.rfind("quendo-setup: unknown word: /silent\nUsage: quendo-setup", 0), 0u)
        << refused.error;
    EXPECT_FALSE(fs::exists(machine()));

    // /? prints the usage on standard output and exits 0.
    const outcome help = run("/?");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.out.rfind("Usage: quendo-setup", 0), 0u);
}

// A library path on which Qt cannot be loaded: its libraries are empty files there, which
// the loader takes before the system's and fails on.
TEST_F(UnattendedProgram, RunsWhereQtCannotBeLoaded) {
    // Empty files named like the Qt libraries; with LD_LIBRARY_PATH pointing here, the loader
    // finds them first and fails on them.
    const fs::path no_qt = root / "no-qt";
    fs::create_directory(no_qt);
    for (const char* library : {"libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6"})
        std::ofstream(no_qt / library).flush();
    const std::string without_qt = "LD_LIBRARY_PATH='" + no_qt.string() + "'";

    // Help, listing and installing must all still work while Qt cannot be loaded.
    const outcome help = run("/?", without_qt);
    EXPECT_EQ(help.exit_code, 0) << help.error;
    EXPECT_EQ(help.out.rfind("Usage: quendo-setup", 0), 0u);
    const outcome listed = run("/list", without_qt);
    EXPECT_EQ(listed.exit_code, 0) << listed.error;
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 9);
    const outcome installed = run("/install QuendoCSB", without_qt);
    EXPECT_EQ(installed.exit_code, 0) << installed.error;

    // The windows need Qt: here they cannot start, whether asked for by name or by
    // starting quendo-setup without arguments.
    EXPECT_EQ(run("", without_qt, dist / "quendo-setup-qt").exit_code, 127);
    // Started without arguments, quendo-setup also ends with 127, and its standard error names a
    // libQt6 library.
    const outcome windows = run("", without_qt);
    EXPECT_EQ(windows.exit_code, 127);
    EXPECT_NE(windows.error.find("libQt6"), std::string::npos) << windows.error;
}

TEST_F(UnattendedProgram, WithoutItsWindowsProgramBesideItSaysSoAndExits1) {
    // A copy of quendo-setup alone in a folder, with no quendo-setup-qt beside it.
    const fs::path alone = root / "alone" / "quendo-setup";
    fs::create_directory(alone.parent_path());
    fs::copy_file(dist / "quendo-setup", alone);
    const outcome windows = run("", "", alone);
    EXPECT_EQ(windows.exit_code, 1);
    EXPECT_EQ(windows.error.rfind("quendo-setup: cannot start the windows: " +
                                      (alone.parent_path() / "quendo-setup-qt").string(),
                                  0),
              0u)
        << windows.error;
    // One newline means the single line naming the missing program is the whole of standard error.
    EXPECT_EQ(std::count(windows.error.begin(), windows.error.end(), '\n'), 1);
}

// /verify reads what the machine's regsvr32 recorded, and each start registers the
// control again.
TEST_F(UnattendedProgram, VerifyFindsTheControlNotRegisteredAndAStartRegistersItAgain) {
    ASSERT_EQ(run("/install QuendoCSS").exit_code, 0);
    // quendo-wincmd runs the machine's regsvr32 with /u /s, which unregisters the control
    // silently.
    const std::string unregister = "QUENDO_MACHINE='" + machine().string() + "' '" +
                                   (dist / "quendo-wincmd").string() +
                                   "' regsvr32 '/u /s C:\\WINDOWS\\system32\\comdlg32._ocx'";
    ASSERT_EQ(std::system(unregister.c_str()), 0);
    const outcome unregistered = run("/verify all");
    // Verify exits 6 with one line naming the control's folder, not_registered and the control
    // file.
    EXPECT_EQ(unregistered.exit_code, 6) << unregistered.error;
    EXPECT_EQ(unregistered.out,
              "control\tc:\\\\windows\\\\system32\\\\\tnot_registered\t"
              "c:\\\\windows\\\\system32\\\\comdlg32._ocx\n");
    // A new install registers the control again, so the next verify exits 0.
    EXPECT_EQ(run("/install QuendoCSS").exit_code, 0);
    EXPECT_EQ(run("/verify all").exit_code, 0);
}

}  // namespace
}  // namespace quendo::testing
