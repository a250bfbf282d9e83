// /verify /content on a real sandbox machine: the package on the Linux side (Z:), an
// installed copy on drive C:, compared byte for byte and looked through for additions.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "installer/content_check.h"
#include "tests/sandbox/file_contents.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo {
namespace {

namespace fs = std::filesystem;
using sandbox::testing::temporary_machine;
using testing::write_file;

class content_check : public ::testing::Test {
protected:
    content_check() {
        write_file(package_path() / "QuendoCSS.exe", "program");
        write_file(package_path() / "FormPaper" / "试卷一.qdp", "paper");
        fs::create_directories(package_path() / "Report");
        write_file(package_path() / "data" / "deep" / "bank.db", "bank");
        fs::create_directories(copy_path().parent_path());
        fs::copy(package_path(), copy_path(), fs::copy_options::recursive);
    }
    fs::path package_path() const { return machine.dist() / "QuendoCSS"; }
    fs::path copy_path() const { return machine.drive_c() / "Quendo" / "QuendoCSS"; }

    std::vector<text> other_bytes(const std::vector<text>& passed_over = {}) {
        return files_with_other_bytes(os, package_files(os, package), package, copy, passed_over);
    }
    std::vector<text> added() { return files_added(os, package_files(os, package), copy); }

    temporary_machine machine;
    sandbox::sandbox_services os = machine.services();
    const text package = os.app_folder() + u"\\QuendoCSS";
    const text copy = u"C:\\Quendo\\QuendoCSS\\";
};

TEST_F(content_check, a_whole_copy_has_nothing_other_and_nothing_added) {
    EXPECT_EQ(other_bytes(), std::vector<text>{});
    EXPECT_EQ(added(), std::vector<text>{});
}

// A student's edit of the same size, with the time put back, passes a look at sizes and
// times; its bytes do not. A file the look already found missing is not read again.
TEST_F(content_check, an_edited_file_and_one_that_cannot_be_read_differ) {
    const auto paper = copy_path() / "FormPaper" / "试卷一.qdp";
    const auto written = fs::last_write_time(paper);
    write_file(paper, "PAPER");
    fs::last_write_time(paper, written);
    // A link on drive C: is never read through, even to the package's own file.
    fs::remove(copy_path() / "data" / "deep" / "bank.db");
    fs::create_symlink(package_path() / "data" / "deep" / "bank.db",
                       copy_path() / "data" / "deep" / "bank.db");
    fs::remove(copy_path() / "QuendoCSS.exe");
    EXPECT_EQ(other_bytes({u"QuendoCSS.exe"}),
              (std::vector<text>{u"FormPaper\\试卷一.qdp", u"data\\deep\\bank.db"}));
}

// Files longer than one run of the comparison: the same bytes, and bytes that differ only
// at the very end or the very start.
TEST_F(content_check, long_files_are_compared_to_their_last_byte) {
    const std::string bytes(300 * 1024 + 7, 'q');
    struct case_ {
        const char* name;
        std::string copy;
        bool differs;
    };
    for (const auto& c : {case_{"same.bin", bytes, false}, case_{"last.bin", bytes.substr(1) + "!", true},
                          case_{"first.bin", "!" + bytes.substr(1), true}}) {
        write_file(package_path() / "data" / c.name, bytes);
        write_file(copy_path() / "data" / c.name, c.copy);
    }
    EXPECT_EQ(other_bytes(), (std::vector<text>{u"data\\first.bin", u"data\\last.bin"}));
}

// The copy keeps an older installation's letter case: its file is compared as Windows
// finds it. A pipe in a file's place is refused at once, not waited on.
TEST_F(content_check, a_file_under_another_case_is_compared_and_a_pipe_is_not_read) {
    fs::rename(copy_path() / "QuendoCSS.exe", copy_path() / "QUENDOCSS.EXE");
    fs::rename(copy_path() / "data", copy_path() / "DATA");
    write_file(copy_path() / "FormPaper" / "试卷一.QDP", "other");
    fs::remove(copy_path() / "DATA" / "deep" / "bank.db");
    ASSERT_EQ(::mkfifo((copy_path() / "DATA" / "deep" / "bank.db").c_str(), 0644), 0);
    EXPECT_EQ(other_bytes(), std::vector<text>{u"data\\deep\\bank.db"});
}

// What the package does not have: a file beside its files, a file in its empty folder,
// a folder of its own (named once, not looked into), a folder under a file's name;
// names compare as Windows does.
TEST_F(content_check, files_and_folders_added_are_listed) {
    write_file(copy_path() / "data" / "cheat.txt");
    write_file(copy_path() / "Report" / "answers.txt");
    write_file(copy_path() / "notes" / "a.txt");
    write_file(copy_path() / "notes" / "b.txt");
    fs::rename(copy_path() / "FormPaper", copy_path() / "FORMPAPER");
    // A folder under a file's name is added; a link under a file's name is not listed.
    fs::remove(copy_path() / "QuendoCSS.exe");
    fs::create_directory(copy_path() / "QuendoCSS.exe");
    fs::remove(copy_path() / "data" / "deep" / "bank.db");
    fs::create_symlink(package_path() / "data" / "deep" / "bank.db",
                       copy_path() / "data" / "deep" / "bank.db");
    auto found = added();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<text>{u"QuendoCSS.exe\\", u"Report\\answers.txt", u"data\\cheat.txt",
                                        u"notes\\"}));
}

}  // namespace
}  // namespace quendo
