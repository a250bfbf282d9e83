// The sandbox machine loses nothing under the utility: package names that are not UTF-8,
// an installed file that is the package's own, links in the installed folder, a mount
// inside it, a store locked by another writer, a full disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "tests/faults/own_mount_namespace.h"
#include "tests/sandbox/headless_utility.h"
#include "tests/sandbox/held_write_lock.h"

namespace quendo {
namespace {

namespace fs = std::filesystem;
using testing::sandbox_utility;
using testing::write_file;

const text completed = u"安装完成";
const text copy_failed_4 = u"软件包复制失败，安装未完成（错误代码 4）";
// The install refuses a folder its removal would refuse.
const text refused_linked =
    u"安装未完成：C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\：路径中有链接，不是本软件的安装文件夹";

// Each file's contents are its own name, so every read-back proves that the right file arrived
// under the right name and that the three near-identical names did not collapse into one.
TEST(LosslessMachine, PackageNamesThatAreNotUtf8InstallAndUninstallOneFileEach) {
    // GBK names of 啊, 阿 and 埃, as an archive made on Chinese Windows leaves them: alike
    // but for bytes that are not UTF-8.
    const std::string names[] = {"\xB0\xA1.dat", "\xB0\xA2.dat", "\xB0\xA3.dat"};
    // The machine is given the one edition whose package folder is filled in below; the installed
    // copy must match it byte for byte.
    sandbox_utility u{"QuendoCSS"};
    for (const auto& name : names) write_file(u.t.dist() / "QuendoCSS" / "FormPaper" / name, name);
    u.install(u"QuendoCSS");
    const fs::path papers = u.product() / "QuendoCSS" / "FormPaper";
    for (const auto& name : names) EXPECT_EQ(testing::read_file(papers / name), name);

    // Removing the only listed edition (index 0) must remove its folder too, even though the names
    // inside it are not UTF-8.
    u.open_uninstall();
    u.remove(0);
    EXPECT_EQ(u.screen.messages.back(), u"         QuendoCSS已经卸载");
    EXPECT_FALSE(fs::exists(u.product() / "QuendoCSS"));
}

// One way of tampering with an installed edition before the same edition is installed again, and
// the message the reinstall must end with.
struct installed_change {
    const char* what;
    // Done to the installed edition before it is installed again.
    std::function<void(const fs::path& package, const fs::path& installed, const fs::path& outside)> make;
    text message;
};

// The cases cover a hard link and symbolic links of a file, a subfolder and the whole installation
// folder. Each must leave the package and the outside folder as they were.
const installed_change changes[] = {
    {"the program a hard link to the package's",
     [](const fs::path& package, const fs::path& installed, const fs::path&) {
         // A hard link makes the installed file and the package file one file, so the copy would
         // copy a file onto itself. The expected outcome is the copy failure with code 4, and the
         // package file must still read "program".
         fs::remove(installed / "QuendoCSS.exe");
         fs::create_hard_link(package / "QuendoCSS.exe", installed / "QuendoCSS.exe");
     },
     copy_failed_4},
    {"the program a symbolic link to the package's",
     [](const fs::path& package, const fs::path& installed, const fs::path&) {
         fs::remove(installed / "QuendoCSS.exe");
         fs::create_symlink(package / "QuendoCSS.exe", installed / "QuendoCSS.exe");
     },
     completed},
    {"the program a link to a file outside",
     [](const fs::path&, const fs::path& installed, const fs::path& outside) {
         fs::remove(installed / "QuendoCSS.exe");
         fs::create_symlink(outside / "own.txt", installed / "QuendoCSS.exe");
     },
     completed},
    {"a package folder a link to a folder outside",
     [](const fs::path&, const fs::path& installed, const fs::path& outside) {
         fs::remove_all(installed / "FormPaper");
         fs::create_directory_symlink(outside, installed / "FormPaper");
     },
     completed},
    // The machine's own drive is never passed through a link: the run stops with the
    // binding's error naming it.
    {"the installation folder a link to a folder outside",
     [](const fs::path&, const fs::path& installed, const fs::path& outside) {
         fs::remove_all(installed);
         fs::create_directory_symlink(outside, installed);
     },
     refused_linked},
};

TEST(LosslessMachine, AReinstallNeverWritesThroughLinksNorEmptiesThePackage) {
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        sandbox_utility u{"QuendoCSS"};
        // The package is in the distribution folder; the installed copy is under the machine's
        // product folder.
        const fs::path package = u.t.dist() / "QuendoCSS", installed = u.product() / "QuendoCSS";
        const fs::path outside = u.t.root() / "outside";
        write_file(package / "QuendoCSS.exe", "program");
        write_file(outside / "own.txt", "own");
        u.install(u"QuendoCSS");
        // The tampering happens only after the first install completes, so the reinstall meets it.
        c.make(package, installed, outside);

        u.choose_to_install(u"QuendoCSS");
        u.ui.click(u"install", u"btn_go");
        EXPECT_EQ(u.screen.messages.back(), c.message);
        EXPECT_EQ(testing::read_file(package / "QuendoCSS.exe"), "program");
        EXPECT_EQ(testing::read_file(outside / "own.txt"), "own");
        // Exactly one entry, own.txt, must remain outside: a copy through any of the links would
        // have added entries there.
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
        // Only a completed reinstall leaves an installed program and a FormPaper folder to check;
        // the refused case stops before either is made.
        if (c.message == completed) {
            EXPECT_EQ(testing::read_file(installed / "QuendoCSS.exe"), "program");
            EXPECT_FALSE(fs::is_symlink(installed / "FormPaper"));
        }
    }
}

TEST(LosslessMachine, ARemovalLeavesAMountInsideWholeAndSaysSo) {
    // The probe runs in a child process. A failed bind comes back as a finding and fails the test;
    // only a namespace that cannot be entered skips it.
    const auto outcome = testing::with_own_mounts([] {
        std::string found;
        sandbox_utility u{"QuendoCSS"};
        u.install(u"QuendoCSS");
        const fs::path outside = u.t.root() / "outside", mounted = u.product() / "QuendoCSS" / "mounted";
        write_file(outside / "kept.txt", "kept");
        fs::create_directories(mounted);
        // The outside folder is bound onto a subfolder of the installed edition, so a removal that
        // goes into the mount would delete kept.txt from the outside folder.
        if (::mount(outside.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("cannot bind a folder: ") + std::strerror(errno);
        u.open_uninstall();
        u.remove(0);
        if (testing::read_file(outside / "kept.txt") != "kept") found += "the mounted folder was emptied\n";
        // The removal must report that it could not delete the edition folder, which still holds
        // the mount point, rather than report success.
        if (u.screen.messages.back() !=
            u"         QuendoCSS卸载未完成：无法删除 C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\")
            found += "the removal said: " + to_utf8(u.screen.messages.back()) + "\n";
        ::umount2(mounted.c_str(), MNT_DETACH);
        return found;
    });
    if (outcome.not_run) GTEST_SKIP() << "mounting is not allowed here: " << *outcome.not_run;
    EXPECT_EQ(outcome.findings, "");
}

// Two editions are prepared, but only QuendoCSS is installed before the lock is taken, so
// QuendoEnB's install must write while the lock is held.
TEST(LosslessMachine, ALockedStoreIsReadAndAWriteGivesUpWithError75) {
    sandbox_utility u{"QuendoCSS", "QuendoEnB"};
    u.install(u"QuendoCSS");
    const fs::path store = u.t.folder() / "registry.sqlite3";
    // The lock is held until the end of the test, so every step below runs against a store that
    // another writer has locked.
    held_write_lock writer(store);
    u.open_uninstall();
    // Reads still work under the lock: the uninstall form lists the installed edition, and
    // reg_query finds its key with exit status 0.
    EXPECT_EQ(u.listed().front(), u"QuendoCSS");
    const auto [status, printed] =
        u.reg_query("\"HKCU\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\\QuendoCSS\"");
    EXPECT_EQ(status, 0) << printed;
    u.ui.click(u"uninstall", u"btn_quit");

    u.choose_to_install(u"QuendoEnB");
    u.ui.click(u"install", u"btn_go");
    // The write for the new install gives up with runtime error 75, and the error names the locked
    // store's path.
    EXPECT_EQ(u.screen.messages.back(),
              u"实时错误 '75':\r\n\r\n路径/文件访问错误：" + from_utf8(store.string()));
}

// The utility, headless, on an existing machine, from its main menu (the start-up's
// commands would outlive the probe): the editions its uninstall form lists.
std::vector<text> editions_listed_by_a_fresh_utility(const sandbox::testing::temporary_machine& t) {
    // A new forms object over fresh services sees only what the machine holds on disk, not what a
    // running utility holds in memory.
    sandbox::sandbox_services os = t.services();
    testing::headless_screen screen;
    forms ui{screen};
    common shared;
    define_forms(ui, os, shared);
    ui.start(u"Main");
    ui.show(u"Main");
    // The click on Command1 at index 1 is expected to bring up the uninstall form. An empty list
    // comes back if it does not, or if the utility has ended.
    ui.click(u"Main", u"Command1", 1);
    if (!ui.find(u"uninstall")) return {};
    if (ui.ended()) return {};
    return ui.find(u"uninstall")->control(u"Combo1").items;
}

TEST(LosslessMachine, TheInstalledEditionsAreReadOnAFullDisk) {
    const auto outcome = testing::with_own_mounts([] {
        std::string disk = (fs::temp_directory_path() / "quendo-disk-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer in place, which is why the string's own data is
        // passed.
        if (!::mkdtemp(disk.data())) return std::string("no folder for the disk");
        // A 4 MB tmpfs can be filled quickly. It lives only in this child's mount namespace.
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m") != 0)
            return std::string("cannot mount a small disk: ") + std::strerror(errno);
        ::setenv("TMPDIR", disk.c_str(), 1);
        std::string found;
        {
            // The inner scope ends the machine before the disk is unmounted below.
            sandbox::testing::temporary_machine t;
            write_file(t.dist() / "comdlg32" / "comdlg32.ocx");
            write_file(t.dist() / "NumBrel48.ico");
            write_file(t.dist() / "QuendoCSS" / "QuendoCSS.exe");
            sandbox::testing::working_folder in_dist(t.dist());
            {
                sandbox::sandbox_services os = t.services();
                // This records the edition's path setting as a finished install would leave it,
                // without running an install on the disk that is about to be full.
                os.settings_save(text(settings_application), u"QuendoCSS", u"path",
                                 u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\");
            }  // the utility that installed has ended
            std::ofstream fill(disk + "/fill", std::ios::binary);
            const std::string block(1 << 16, '\0');
            // 64 KiB zero blocks are written until a write or flush fails, at which point the disk
            // has no room left.
            while (fill.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
            }
            const auto listed = editions_listed_by_a_fresh_utility(t);
            if (listed.empty() || listed.front() != u"QuendoCSS")
                found += "the uninstall form does not list the installed edition on a full disk\n";
            std::error_code ec;
            // The error_code overload keeps a failed removal from throwing out of the probe.
            fs::remove(disk + "/fill", ec);
        }
        ::umount2(disk.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove(disk, ec);
        return found;
    });
    if (outcome.not_run) GTEST_SKIP() << "mounting is not allowed here: " << *outcome.not_run;
    EXPECT_EQ(outcome.findings, "");
}

}  // namespace
}  // namespace quendo
