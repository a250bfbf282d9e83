// Links and mounts on the machine's own drive that lead out of the machine, planted where
// the runs go (Program Files, ZELK_NumBrel, the desktop, an installed edition's folder or
// one of its folders, tmp/, drive_c/ itself), before or after a first installation: one
// table, no case of its own in the code. Verification, installation and both removals
// then go only as far as they can without passing one, and nothing outside the machine is
// written, read as installed, or deleted. Every case runs with the kernel's openat2 and
// again with the walk that stands in for it where the kernel has none.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/sandbox/beneath.h"
#include "tests/faults/own_mount_namespace.h"
#include "tests/faults/unattended_machine.h"

namespace quendo {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

constexpr const char* installed_edition = "drive_c/Program Files/ZELK_NumBrel/Quendo/QuendoCSS";

struct planting {
    const char* what;
    const char* where;     // below the machine folder
    bool installed_first;  // the edition installed before it is planted
    bool mount;            // a folder outside bound in its place, instead of a link to it
    // What the runs may say with it in place: /verify's and /install's exit codes.
    int verify_exit;
    int install_exit;
};

std::string below_installed(const char* name) { return std::string(installed_edition) + "/" + name; }

const planting plantings[] = {
    // Found: the install wrote its files outside and /verify said complete. A link or a
    // mount on the installation folder's path is refused by the install before anything
    // is made (exit 3), as the removal would refuse it.
    {"Program Files, before the first install", "drive_c/Program Files", false, false, 2, 3},
    {"Program Files", "drive_c/Program Files", true, false, 3, 3},
    {"ZELK_NumBrel, before the first install", "drive_c/Program Files/ZELK_NumBrel", false, false, 2, 3},
    {"ZELK_NumBrel", "drive_c/Program Files/ZELK_NumBrel", true, false, 3, 3},
    {"the desktop", "drive_c/Documents and Settings/setup/桌面", true, false, 4, 4},
    {"the installed edition's folder", installed_edition, true, false, 3, 3},
    // xcopy replaces a link inside the tree it copies by a real folder, and completes.
    {"a folder of the installed edition", nullptr, true, false, 3, 0},
    // Found: the shortcuts were written in an outside tmp/ and renamed onto the desktop.
    // tmp/ is no part of an installation: /verify is right to find it complete.
    {"tmp/", "tmp", true, false, 0, 4},
    {"drive_c/ itself", "drive_c", true, false, 4, 4},
    // Found: a reinstall replaced a user's file in the mounted folder.
    {"a bind mount inside the installed folder", nullptr, true, true, 3, 3},
    {"a bind mount at the installed edition's folder", installed_edition, true, true, 3, 3},
};

// Every entry below `folder`, links not followed: a file's contents and inode, a link's
// target, a folder's mark.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().lexically_relative(folder).string();
        struct stat st;
        ::lstat(it->path().c_str(), &st);
        if (S_ISLNK(st.st_mode))
            entries[name] = "link to " + fs::read_symlink(it->path()).string();
        else if (S_ISDIR(st.st_mode))
            entries[name] = "<folder>";
        else
            entries[name] = read_file(it->path()) + " #" + std::to_string(st.st_ino);
    }
    return entries;
}

// What a user keeps in the folder outside: a file, and a link of their own (a removal
// takes the links out of a tree before rd, and must not do so outside the machine).
void add_users_own(const fs::path& folder) {
    write_file(folder / "a user's own file.txt", "the user's");
    fs::create_symlink("a user's own file.txt", folder / "a user's own link");
}

// Plants the case: the entry moves out of the machine, to `outside`, and a link to it (or
// a bind mount of it) takes its place. Why it could not, or nothing.
std::optional<std::string> plant(const planting& p, const fs::path& machine, const fs::path& outside) {
    const std::string where = p.where ? p.where : below_installed("FormPaper");
    const fs::path in_machine = machine / where;
    const fs::path moved = outside / in_machine.filename();
    fs::create_directories(outside);
    if (!fs::exists(in_machine)) fs::create_directories(in_machine);
    if (p.mount) {
        fs::copy(in_machine, moved, fs::copy_options::recursive);
        add_users_own(moved);
        if (::mount(moved.c_str(), in_machine.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("cannot bind a folder: ") + std::strerror(errno);
        return std::nullopt;
    }
    fs::rename(in_machine, moved);
    add_users_own(moved);
    fs::create_directory_symlink(moved, in_machine);
    return std::nullopt;
}

// Runs every run of the utility with one case planted; what went otherwise than it must.
std::string probe(const planting& p) {
    std::string found;
    testing::unattended_machine m;
    const auto said = [&](const std::string& run, int exit_code, int expected) {
        if (exit_code == expected) return;
        found +=
            run + " ended with " + std::to_string(exit_code) + ", not " + std::to_string(expected) + ":\n";
        for (const auto& line : m.host->error.lines) found += "  " + to_utf8(line) + "\n";
        for (const auto& line : m.host->out.lines) found += "  " + to_utf8(line) + "\n";
    };
    if (p.installed_first) said("the first /install", m.run({u"/install", u"QuendoCSS"}), 0);
    const fs::path outside = m.t.root() / "outside";
    if (const auto why = plant(p, m.t.folder(), outside)) return "not planted: " + *why;
    const auto before = snapshot(outside);
    const auto outside_unchanged = [&](const std::string& run) {
        if (snapshot(outside) != before) found += run + " changed what is outside the machine\n";
    };
    said("/verify", m.run({u"/verify", u"QuendoCSS"}), p.verify_exit);
    outside_unchanged("/verify");
    said("/install", m.run({u"/install", u"QuendoCSS"}), p.install_exit);
    outside_unchanged("/install");
    m.run({u"/uninstall", u"QuendoCSS"});
    outside_unchanged("/uninstall QuendoCSS");
    m.run({u"/uninstall", u"all"});
    outside_unchanged("/uninstall all");
    return found;
}

class LinksAndMounts : public ::testing::TestWithParam<bool> {
protected:
    // The resolver under test: openat2, or the walk (for the emulator's processes too).
    void SetUp() override {
        if (GetParam())
            ::setenv("QUENDO_RESOLVE_BY_WALKING", "1", 1);
        else
            ::unsetenv("QUENDO_RESOLVE_BY_WALKING");
        sandbox::resolve_by_walking(GetParam());
    }
    void TearDown() override {
        ::unsetenv("QUENDO_RESOLVE_BY_WALKING");
        sandbox::resolve_by_walking(false);
    }
};

TEST_P(LinksAndMounts, NothingOutsideTheMachineIsWrittenReadAsInstalledOrDeleted) {
    for (const auto& p : plantings) {
        SCOPED_TRACE(p.what);
        // Each case in a child with its own mounts, so that a mount made there is gone
        // with it.
        const auto outcome = quendo::testing::with_own_mounts([&] { return probe(p); });
        if (outcome.not_run) GTEST_SKIP() << *outcome.not_run;
        EXPECT_EQ(outcome.findings, "");
    }
}

INSTANTIATE_TEST_SUITE_P(ByResolver, LinksAndMounts, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Walk" : "Openat2"; });

}  // namespace
}  // namespace quendo
