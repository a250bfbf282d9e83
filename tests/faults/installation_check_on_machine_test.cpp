// The installation's check and /verify on a real sandbox machine look without following a
// link: a folder of the installation that is a link is not there, a package file that is
// a link is the file xcopy copied from it, and an empty folder of the package belongs to
// the installation as much as a file does. A table of changes after an installation, each
// with the problem both must find.
#include <gtest/gtest.h>

#include <functional>

#include "app/unattended/escaped_fields.h"
#include "installer/package_check.h"
#include "tests/faults/unattended_machine.h"

namespace quendo {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

struct change {
    const char* what;
    // Done to the package before the installation.
    std::function<void(const fs::path& package, const fs::path& outside)> before;
    // Done to the installed folder after it.
    std::function<void(const fs::path& installed, const fs::path& outside)> after;
    text problem;  // what /verify names
    text path;     // the package entry concerned, relative to the installed folder
};

const change changes[] = {
    // Found: /verify ended with 0, complete.
    {"a subfolder replaced by a link to a correct copy elsewhere",
     {},
     [](const fs::path& installed, const fs::path& outside) {
         fs::rename(installed / "FormPaper", outside / "FormPaper");
         fs::create_directory_symlink(outside / "FormPaper", installed / "FormPaper");
     },
     u"missing",
     u"FormPaper\\paper1.dat"},
    {"a deeper folder replaced by a link to a correct copy elsewhere",
     {},
     [](const fs::path& installed, const fs::path& outside) {
         fs::rename(installed / "Report", outside / "Report");
         fs::create_directory_symlink(outside / "Report", installed / "Report");
     },
     u"missing",
     u"Report\\2026\\report.txt"},
    // Found: a package file that is a link was never looked at, before or after.
    {"a package file that is a link, its copy gone",
     [](const fs::path& package, const fs::path& outside) {
         write_file(outside / "linked.dat", "linked contents");
         fs::create_symlink(outside / "linked.dat", package / "FormPaper" / "linked.dat");
     },
     [](const fs::path& installed, const fs::path&) { fs::remove(installed / "FormPaper" / "linked.dat"); },
     u"missing", u"FormPaper\\linked.dat"},
    {"a package file that is a link, its copy of another size",
     [](const fs::path& package, const fs::path& outside) {
         write_file(outside / "linked.dat", "linked contents");
         fs::create_symlink(outside / "linked.dat", package / "FormPaper" / "linked.dat");
     },
     [](const fs::path& installed, const fs::path&) {
         write_file(installed / "FormPaper" / "linked.dat", "x");
     },
     u"size", u"FormPaper\\linked.dat"},
    {"an empty folder of the package missing from the installation",
     {},
     [](const fs::path& installed, const fs::path&) { fs::remove(installed / "Report" / "empty folder"); },
     u"missing",
     u"Report\\empty folder\\"},
    {"an empty folder of the package a file in the installation",
     {},
     [](const fs::path& installed, const fs::path&) {
         fs::remove(installed / "Report" / "empty folder");
         write_file(installed / "Report" / "empty folder", "a file");
     },
     u"missing",
     u"Report\\empty folder\\"},
};

TEST(InstallationCheckOnMachine, FindsWhatALinkOrAMissingEmptyFolderHides) {
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        testing::unattended_machine m;
        const fs::path outside = m.t.root() / "outside";
        fs::create_directories(outside);
        if (c.before) c.before(m.t.dist() / "QuendoCSS", outside);
        ASSERT_EQ(m.run({u"/install", u"QuendoCSS"}), 0);
        ASSERT_EQ(m.run({u"/verify", u"QuendoCSS"}), 0);
        c.after(m.installed(), outside);

        const text folder = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";
        EXPECT_EQ(m.run({u"/verify", u"QuendoCSS"}), 3);
        const text line =
            u"QuendoCSS\t" + tab_field(folder) + u"\t" + c.problem + u"\t" + tab_field(folder + c.path);
        EXPECT_NE(std::find(m.host->out.lines.begin(), m.host->out.lines.end(), line),
                  m.host->out.lines.end())
            << to_utf8(line);
        // The installation's check, as the install runs it after its copy.
        const auto files = package_files(*m.os, m.os->app_folder() + u"\\QuendoCSS");
        const auto not_copied = files_not_copied(*m.os, files, folder, 10);
        EXPECT_NE(std::find(not_copied.begin(), not_copied.end(), c.path), not_copied.end());
        // Nothing outside was touched.
        EXPECT_TRUE(fs::exists(outside));
    }
}

}  // namespace
}  // namespace quendo
