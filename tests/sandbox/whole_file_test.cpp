// Files written whole through a temporary file: what lands, what stays, and that no
// temporary file is ever left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sandbox/whole_file.h"
#include "tests/sandbox/file_contents.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo::sandbox {
namespace {

namespace fs = std::filesystem;
using quendo::testing::read_file;

class WholeFile : public ::testing::Test {
protected:
    WholeFile() { fs::create_directories(temporary_folder); }
    bool no_temporary_left(const fs::path& file) const {
        std::error_code missing;
        for (const fs::path& folder : {temporary_folder, file.parent_path()})
            for (const auto& entry : fs::directory_iterator(folder, missing))
                if (entry.path().filename().native().starts_with(
                        temporary_name(file, folder).filename().native()))
                    return false;
        return true;
    }
    testing::temporary_machine t;
    const fs::path temporary_folder = t.root() / "tmp";
};

TEST_F(WholeFile, ReplacesOrKeepsAnExistingFileAsAsked) {
    const fs::path file = t.root() / "名.lnk";
    EXPECT_EQ(write_whole_file(file, "first", temporary_folder, existing_file::kept), 0);
    EXPECT_EQ(read_file(file), "first");
    EXPECT_EQ(write_whole_file(file, "second", temporary_folder, existing_file::kept), 0);
    EXPECT_EQ(read_file(file), "first");
    EXPECT_EQ(write_whole_file(file, "third", temporary_folder, existing_file::replaced), 0);
    EXPECT_EQ(read_file(file), "third");
    EXPECT_TRUE(no_temporary_left(file));
}

TEST_F(WholeFile, AFileOnAnotherFileSystemGetsItsTemporaryFileBesideIt) {
    struct stat here, shm;
    if (::stat(temporary_folder.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const fs::path file = fs::path("/dev/shm") / ("quendo-whole-file-" + std::to_string(::getpid()));
    EXPECT_EQ(write_whole_file(file, "across", temporary_folder, existing_file::replaced), 0);
    EXPECT_EQ(read_file(file), "across");
    EXPECT_TRUE(no_temporary_left(file));
    fs::remove(file);
}

TEST_F(WholeFile, AFailureGivesItsErrorAndLeavesNothing) {
    const fs::path file = t.root() / "missing" / "a.lnk";
    EXPECT_EQ(write_whole_file(file, "x", temporary_folder, existing_file::replaced), ENOENT);
    EXPECT_NE(write_whole_file(file, "x", t.root() / "no temporary folder", existing_file::kept), 0);
    EXPECT_TRUE(no_temporary_left(file));
    EXPECT_TRUE(fs::is_empty(temporary_folder));
}

}  // namespace
}  // namespace quendo::sandbox
