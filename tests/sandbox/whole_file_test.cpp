// Files written whole through a temporary file: what lands, what stays, that no
// temporary file is ever left behind, and that one a killed process left is cleared.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sandbox/whole_file.h"
#include "tests/sandbox/file_contents.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo::sandbox {
namespace {

namespace fs = std::filesystem;
using quendo::testing::read_file;

// Opens the folder as a close-on-exec directory descriptor; like open itself, it gives -1 on
// failure.
int open_folder(const fs::path& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// The folder, made first, opened for reading.
int made_and_opened(const fs::path& folder) {
    // Making the folder first lets the descriptor be opened on a fresh machine where the folder
    // does not yet exist.
    fs::create_directories(folder);
    return open_folder(folder);
}

class WholeFile : public ::testing::Test {
protected:
    // Any entry whose name is_temporary_name accepts counts as left behind; a folder that cannot
    // be read gives an empty iteration and counts as clean.
    static bool no_temporary_left(const fs::path& folder) {
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator(folder, missing))
            if (is_temporary_name(entry.path().filename().native())) return false;
        return true;
    }
    // Declaration order matters: t makes the root first, then temporary_folder and the two
    // descriptors built from it are initialised in turn.
    testing::temporary_machine t;
    const fs::path temporary_folder = t.root() / "tmp";
    const descriptor temporary{made_and_opened(temporary_folder)};
    const descriptor root{open_folder(t.root())};
};

TEST_F(WholeFile, ReplacesOrKeepsAnExistingFileAsAsked) {
    const fs::path file = t.root() / "名.lnk";
    // kept writes only when no file of that name exists, so the second call leaves "first" in
    // place; replaced then overwrites it with "third".
    EXPECT_EQ(write_whole_file(temporary.get(), root.get(), "名.lnk", "first", existing_file::kept), 0);
    EXPECT_EQ(read_file(file), "first");
    EXPECT_EQ(write_whole_file(temporary.get(), root.get(), "名.lnk", "second", existing_file::kept), 0);
    EXPECT_EQ(read_file(file), "first");
    EXPECT_EQ(write_whole_file(temporary.get(), root.get(), "名.lnk", "third", existing_file::replaced), 0);
    EXPECT_EQ(read_file(file), "third");
    EXPECT_TRUE(no_temporary_left(temporary_folder));
    EXPECT_TRUE(no_temporary_left(t.root()));
}

TEST_F(WholeFile, AFileOnAnotherFileSystemGetsItsTemporaryFileBesideIt) {
    struct stat here, shm;
    // Runs only when /dev/shm is on another device than the temporary folder, where a rename from
    // the temporary folder cannot reach; the write must then put its temporary file in /dev/shm
    // itself.
    if (::stat(temporary_folder.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // The process id keeps this name apart from other test processes sharing /dev/shm.
    const std::string name = "quendo-whole-file-" + std::to_string(::getpid());
    const descriptor shared(open_folder("/dev/shm"));
    EXPECT_EQ(write_whole_file(temporary.get(), shared.get(), name, "across", existing_file::replaced), 0);
    EXPECT_EQ(read_file(fs::path("/dev/shm") / name), "across");
    EXPECT_TRUE(no_temporary_left(temporary_folder));
    EXPECT_TRUE(no_temporary_left("/dev/shm"));
    fs::remove(fs::path("/dev/shm") / name);
}

TEST_F(WholeFile, AFailureGivesItsErrorAndLeavesNothing) {
    // A missing subfolder in the target name fails with ENOENT, and a -1 temporary-folder
    // descriptor fails too; neither may leave the target or a temporary file.
    EXPECT_EQ(write_whole_file(temporary.get(), root.get(), "missing/a.lnk", "x", existing_file::replaced),
              ENOENT);
    EXPECT_NE(write_whole_file(-1, root.get(), "a.lnk", "x", existing_file::kept), 0);
    EXPECT_FALSE(fs::exists(t.root() / "a.lnk"));
    EXPECT_TRUE(fs::is_empty(temporary_folder));
}

// A temporary file's name has one length whatever file it becomes: it fits in any folder
// where that file's name fits.
TEST_F(WholeFile, ATemporaryNameFitsWhateverTheFilesName) {
    // 255 bytes is the usual Linux limit for one name. The second call uses the root as its
    // temporary folder, so the temporary name must fit beside a file already at that limit.
    const std::string longest(255, 'n');
    EXPECT_EQ(write_whole_file(temporary.get(), root.get(), longest, "long", existing_file::replaced), 0);
    EXPECT_EQ(write_whole_file(root.get(), root.get(), longest, "longer", existing_file::replaced), 0);
    EXPECT_EQ(read_file(t.root() / longest), "longer");
    EXPECT_TRUE(no_temporary_left(t.root()));
}

// Only a temporary file that no living process holds is cleared.
TEST_F(WholeFile, AnAbandonedTemporaryFileIsClearedAndAHeldOneIsNot) {
    std::string held_name;
    // Stays open in the test process until the end, so it counts as held.
    const descriptor held(make_temporary_file(temporary.get(), 0644, held_name));
    ASSERT_GE(held.get(), 0);
    // One whose maker died: made by a child that ends without putting it in place.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The child makes a temporary file and leaves by _exit without renaming it, so the file
    // remains but no living process holds it; the child sends its name back over the pipe.
    const pid_t maker = ::fork();
    if (maker == 0) {
        std::string name;
        const int fd = make_temporary_file(temporary.get(), 0644, name);
        [[maybe_unused]] auto written = ::write(report[1], name.data(), name.size());
        ::_exit(fd >= 0 ? 0 : 1);
    }
    ::close(report[1]);
    char buffer[64];
    const ssize_t got = ::read(report[0], buffer, sizeof buffer);
    ::close(report[0]);
    int status = 0;
    ::waitpid(maker, &status, 0);
    ASSERT_GT(got, 0);
    const std::string abandoned(buffer, static_cast<std::size_t>(got));
    ASSERT_TRUE(is_temporary_name(abandoned)) << abandoned;
    // An ordinary file whose name is not a temporary name must survive the clearing.
    quendo::testing::write_file(temporary_folder / "a user's file.txt", "kept");

    // Only the abandoned file may go; the held file and the user's file stay.
    clear_abandoned_temporaries(temporary.get());
    EXPECT_FALSE(fs::exists(temporary_folder / abandoned));
    EXPECT_TRUE(fs::exists(temporary_folder / held_name));
    EXPECT_EQ(read_file(temporary_folder / "a user's file.txt"), "kept");
}

}  // namespace
}  // namespace quendo::sandbox
