// Installing an installed edition again on a real sandbox machine: it completes, and
// leaves the same files as the first installation, whatever was taken from or changed
// in the installed folder between the two; and it repairs wherever the first install
// did: long names, read-only files for an ordinary user, a copy killed half way.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>

#include "tests/sandbox/headless_utility.h"

namespace quendo {
namespace {

namespace fs = std::filesystem;
using testing::sandbox_utility;
using testing::write_file;

// Every entry under `folder` by its relative path: a file's contents, or "<folder>".
std::map<std::string, std::string> tree(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_directory()) {
            entries[name] = "<folder>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            entries[name] = {std::istreambuf_iterator<char>(in), {}};
        }
    }
    return entries;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct change {
    const char* what;
    std::function<void(const fs::path& installed, const fs::path& desktop)> make;
};

const change changes[] = {
    {"nothing", [](const fs::path&, const fs::path&) {}},
    {"the program deleted",
     [](const fs::path& installed, const fs::path&) { fs::remove(installed / "QuendoCSM.exe"); }},
    {"a paper changed", [](const fs::path& installed,
                           const fs::path&) { write_file(installed / "FormPaper" / "paper1.dat", "mine"); }},
    {"the empty folder deleted",
     [](const fs::path& installed, const fs::path&) { fs::remove(installed / "Report" / "empty folder"); }},
    {"the whole folder and a shortcut deleted",
     [](const fs::path& installed, const fs::path& desktop) {
         fs::remove_all(installed);
         fs::remove(desktop / "QuendoCSM试卷.lnk");
     }},
};

TEST(Reinstall, AnInstalledEditionInstallsAgainToTheSameFiles) {
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        sandbox_utility u{"QuendoCSM"};
        const fs::path installed = u.product() / "QuendoCSM";
        u.install(u"QuendoCSM");
        const auto first = tree(installed);
        const auto shortcuts = names_in(u.desktop());
        ASSERT_EQ(first.count("Report/empty folder"), 1u);

        c.make(installed, u.desktop());
        u.install(u"QuendoCSM");
        EXPECT_EQ(u.screen.messages, (std::vector<text>{u"安装完成", u"安装完成"}));
        EXPECT_EQ(tree(installed), first);
        EXPECT_EQ(names_in(u.desktop()), shortcuts);
        EXPECT_EQ(u.os.settings_read_all(text(settings_application), u"QuendoCSM")->at(0).second,
                  u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSM\\");
    }
}

// A name of 240 to 255 UTF-16 units is legal on Windows; on Linux a name has at most 255
// bytes, so these are ASCII. The utility refuses a copy whose paths are that long before
// anything is made (xcopy fails on them), so the copy of a repair is run here as the
// command the utility starts. Found: the copy over the earlier file failed with exit
// code 5, the emulator's temporary name being 15 bytes longer than the name.
TEST(Reinstall, TheCopyReplacesAFileWithALongName) {
    for (const std::size_t length : {240u, 250u, 255u}) {
        SCOPED_TRACE(length);
        sandbox_utility u{"QuendoCSM"};
        const std::string name = std::string(length - 4, 'n') + ".dat";
        text package = u"Z:" + from_utf8((u.t.dist() / "QuendoCSM").string());
        std::replace(package.begin(), package.end(), u'/', u'\\');
        const text copy =
            u"\"C:\\WINDOWS\\system32\\cmd.exe\" /d /cC:\\WINDOWS\\system32\\xcopy.exe /e /y /h /r \"" +
            package + u"\" \"C:\\q\\\"";
        write_file(u.t.dist() / "QuendoCSM" / name, "long");
        EXPECT_EQ(u.os.run_hidden(copy)->wait(), 0);
        write_file(u.t.dist() / "QuendoCSM" / name, "longer");
        EXPECT_EQ(u.os.run_hidden(copy)->wait(), 0);
        EXPECT_EQ(testing::read_file(u.t.folder() / "drive_c" / "q" / name), "longer");
    }
}

// An installation by an ordinary user, whose files the user then made read-only: /r lets
// the reinstall replace them, as it does for root. 0 when it did; else what went wrong.
int reinstall_over_read_only_files() {
    sandbox_utility u{"QuendoCSM"};
    const auto installs = [&] {
        u.choose_to_install(u"QuendoCSM");
        u.ui.click(u"install", u"btn_go");
        const bool done = !u.screen.messages.empty() && u.screen.messages.back() == u"安装完成";
        u.ui.click(u"install", u"btn_quit");
        return done;
    };
    write_file(u.t.dist() / "QuendoCSM" / "QuendoCSM.exe", "program");
    if (!installs()) return 10;
    const fs::path installed = u.product() / "QuendoCSM";
    for (const fs::path& file : {installed / "QuendoCSM.exe", installed / "FormPaper" / "paper1.dat"})
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    write_file(u.t.dist() / "QuendoCSM" / "QuendoCSM.exe", "new program");
    if (!installs()) return 11;
    return testing::read_file(installed / "QuendoCSM.exe") == "new program" ? 0 : 12;
}

// Found: xcopy 5 as an ordinary user. The suite runs as root: the run is made in a
// process that has dropped to the ordinary user nobody.
TEST(Reinstall, AReadOnlyInstalledFileIsReplacedForAnOrdinaryUserToo) {
    if (::getuid() != 0) {
        EXPECT_EQ(reinstall_over_read_only_files(), 0);
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::getuid() == 0) ::_exit(3);
        ::_exit(reinstall_over_read_only_files());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: the first install, 11: the reinstall did not complete, "
                                         "12: the read-only file was not replaced";
}

// A temporary file a copy makes, of this version or of the emulator before it.
bool temporary_name(const std::string& name) {
    return name.starts_with(".~tmp-") || name.find(".~copy-") != std::string::npos;
}

std::vector<std::string> temporaries_in(const fs::path& machine) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(machine))
        if (temporary_name(entry.path().filename().string())) found.push_back(entry.path().string());
    return found;
}

struct next_run {
    const char* what;
    std::function<void(sandbox_utility&)> run;
};

const next_run next_runs[] = {
    {"the next install", [](sandbox_utility& u) { u.install(u"QuendoCSM"); }},
    {"the removal",
     [](sandbox_utility& u) {
         u.open_uninstall();
         u.remove(0);
         EXPECT_EQ(u.screen.messages.back(), u"         QuendoCSM已经卸载");
     }},
};

// Found: a 20 MB `*.~copy-*` left in the installed folder for good, and /verify complete.
TEST(Reinstall, ACopyKilledHalfWayLeavesNoTemporaryFileTheNextRunDoesNotClear) {
    for (const auto& next : next_runs) {
        SCOPED_TRACE(next.what);
        sandbox_utility u{"QuendoCSM"};
        const fs::path big = u.t.dist() / "QuendoCSM" / "big.dat";
        write_file(big, std::string(4 << 20, 'a'));
        u.install(u"QuendoCSM");
        write_file(big, std::string(4 << 20, 'b'));
        // The reinstall's copy, as the utility starts it, in a process that may write no
        // more than 1 MB to a file: the kernel kills it half way through big.dat.
        const std::string line = "/cxcopy /e /y /h /r \"" + to_utf8(u.os.app_folder()) +
                                 "\\QuendoCSM\" \"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSM\\\"";
        const pid_t copier = ::fork();
        if (copier == 0) {
            const rlimit small{1 << 20, 1 << 20}, no_core{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &small);
            ::setrlimit(RLIMIT_CORE, &no_core);
            ::setenv("QUENDO_MACHINE", u.t.folder().c_str(), 1);
            const std::string emulator = sandbox::testing::temporary_machine::emulator().string();
            ::execl(emulator.c_str(), "quendo-wincmd", "cmd", line.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(copier, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
            << "the copy was not killed half way: status " << status;
        ASSERT_FALSE(temporaries_in(u.t.folder()).empty()) << "the killed copy left nothing to clear";

        next.run(u);
        EXPECT_EQ(temporaries_in(u.t.folder()), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace quendo
