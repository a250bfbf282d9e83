// The one resolver: what it opens and what it refuses, by openat2 and by the walk that
// stands in for it where the kernel has none, one table for both.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/sandbox/beneath.h"
#include "tests/faults/own_mount_namespace.h"
#include "tests/sandbox/file_contents.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo::sandbox {
namespace {

namespace fs = std::filesystem;
using quendo::testing::write_file;

// One row per expectation: a path relative to the base folder, the open flags, the resolution
// mode, and the errno the open must give. Every row is run under both resolvers.
struct resolve_case {
    const char* what;
    const char* relative;
    int flags;
    resolution how;
    int error;  // 0: opened
};

// Links give ELOOP under beneath and no_links, and leaving the folder or entering a mount gives
// EXDEV. Only the followed row opens through a link, and only the no_links mount row crosses into
// a mount.
const resolve_case cases[] = {
    {"a folder as written", "real/sub", O_RDONLY | O_DIRECTORY, resolution::beneath, 0},
    {"a file", "real/sub/file", O_RDONLY, resolution::beneath, 0},
    {"a new file", "real/new", O_WRONLY | O_CREAT | O_EXCL, resolution::beneath, 0},
    {"the folder itself", ".", O_RDONLY | O_DIRECTORY, resolution::beneath, 0},
    {"a link as the last level", "link", O_RDONLY | O_DIRECTORY, resolution::beneath, ELOOP},
    {"a link as the last level, looked at only", "link", O_PATH, resolution::beneath, ELOOP},
    {"a link above the last level", "link/sub", O_RDONLY | O_DIRECTORY, resolution::beneath, ELOOP},
    {"a link to a file", "real/file link", O_RDONLY, resolution::beneath, ELOOP},
    {"a link to nothing, with O_CREAT", "dangling", O_WRONLY | O_CREAT, resolution::beneath, ELOOP},
    {"a link, where mounts may be crossed", "link/sub", O_RDONLY | O_DIRECTORY, resolution::no_links, ELOOP},
    {"a link, followed on the Linux side", "link/sub", O_RDONLY | O_DIRECTORY, resolution::followed, 0},
    {"a file where a folder goes", "real/sub/file/x", O_RDONLY, resolution::beneath, ENOTDIR},
    {"a missing folder", "missing/x", O_RDONLY, resolution::beneath, ENOENT},
    {"above the folder", "../x", O_RDONLY, resolution::beneath, EXDEV},
    // Mounted in the probe below.
    {"a mount as the last level", "real/mounted", O_RDONLY | O_DIRECTORY, resolution::beneath, EXDEV},
    {"a mount above the last level", "real/mounted/inside", O_RDONLY, resolution::beneath, EXDEV},
    {"a file bound in place", "real/bound file", O_RDONLY, resolution::beneath, EXDEV},
    {"a file made in a mount", "real/mounted/new", O_WRONLY | O_CREAT, resolution::beneath, EXDEV},
    {"a mount, where mounts may be crossed", "real/mounted/inside", O_RDONLY, resolution::no_links, 0},
};

// Runs every case by both ways; what went otherwise, one line each.
std::string resolve_everything() {
    testing::temporary_machine t;
    // base holds the real tree and the links. outside holds the targets of the bind mounts and of
    // the dangling link, so that anything written through them lands where the end checks look.
    const fs::path base = t.root() / "base", outside = t.root() / "outside";
    write_file(base / "real/sub/file", "file");
    write_file(outside / "inside", "outside");
    write_file(outside / "file", "outside file");
    fs::create_directory_symlink(base / "real", base / "link");
    fs::create_symlink(base / "real/sub/file", base / "real/file link");
    // The target does not exist. An O_CREAT open that followed this link would create it outside,
    // which the check after the passes detects.
    fs::create_symlink(outside / "made through a link", base / "dangling");
    fs::create_directories(base / "real/mounted");
    write_file(base / "real/bound file", "in place");
    // A failed mount is returned as the finding, so the test fails with the reason instead of
    // running the table on an unmounted tree.
    if (::mount(outside.c_str(), (base / "real/mounted").c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount((outside / "file").c_str(), (base / "real/bound file").c_str(), nullptr, MS_BIND, nullptr) !=
            0)
        return std::string("cannot bind: ") + std::strerror(errno);
    // Opened after the mounts: a descriptor keeps the mounts it was opened among.
    const descriptor folder(::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string found;
    // The same table runs with walking off and then on, so the two resolvers must agree row by
    // row.
    for (const bool walk : {false, true}) {
        resolve_by_walking(walk);
        for (const auto& c : cases) {
            // The mode 0644 matters only to rows that create a file.
            const descriptor opened(open_at(folder.get(), c.relative, c.flags, c.how, 0644));
            // errno is read at once, before anything else can change it.
            const int error = opened.get() >= 0 ? 0 : errno;
            if (error != c.error)
                found += std::string(walk ? "walk: " : "openat2: ") + c.what + ": " + std::strerror(error) +
                         ", not " + (c.error ? std::strerror(c.error) : "opened") + "\n";
        }
        ::unlink((base / "real/new").c_str());
    }
    // Walking is set back to false so the choice does not carry into other tests in the same
    // process.
    resolve_by_walking(false);
    // The errno check alone would not show a file made outside before a refusal was reported;
    // these look for such files.
    if (fs::exists(outside / "made through a link")) found += "a file was made through a link\n";
    if (fs::exists(outside / "new")) found += "a file was made in a mount\n";
    return found;
}

TEST(Beneath, OpensBeneathTheFolderAndRefusesLinksAndMountsByEitherWay) {
    // When the separate mounts cannot be had, not_run carries the reason and the test is skipped
    // rather than failed.
    const auto outcome = quendo::testing::with_own_mounts(resolve_everything);
    if (outcome.not_run) GTEST_SKIP() << *outcome.not_run;
    EXPECT_EQ(outcome.findings, "");
}

// Per these rows, pairs match when both fields are equal, or when the second field is 0 on one
// side and the first fields agree. Any other difference in either field does not match.
TEST(Beneath, PlacesAreOneWhenDeviceAndKnownMountAgree) {
    EXPECT_TRUE(same_place({1, 5}, {1, 5}));
    EXPECT_TRUE(same_place({1, 0}, {1, 5}));  // a mount not told
    EXPECT_FALSE(same_place({1, 5}, {1, 6}));
    EXPECT_FALSE(same_place({1, 5}, {2, 5}));
}

}  // namespace
}  // namespace quendo::sandbox
