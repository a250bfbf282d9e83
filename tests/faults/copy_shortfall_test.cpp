// What a failed copy left out, as the run tells it in its log: each file of the package
// the installed folder lacks or holds otherwise, with what keeps it from being written
// where the platform tells, and the outcome: files in use only when files held open by
// other programs are all that stands in the way.
#include <gtest/gtest.h>

#include "installer/copy_shortfall.h"
#include "tests/fake/recording_platform.h"

namespace quendo {
namespace {

using testing::headless_screen;
using testing::recording_platform;

const text package = u"Z:\\dist\\QuendoCSS";
const text installed = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";
const text in_use_note = u"in use: another program holds it open (close the exam programs on the PC)";

struct shortfall_case {
    const char* what;
    std::function<void(recording_platform&)> make;  // on top of a whole copy
    run_outcome outcome;
    std::vector<std::pair<text, text>> notes;
};

const shortfall_case shortfall_cases[] = {
    {"nothing missing: the copy failed on something the folder does not show",
     [](recording_platform&) {},
     run_outcome::copy_failed,
     {{u"files not copied", u"none found: every file of the package is in " + installed}}},
    {"a folder in a file's way, and the files after it never written",
     [](recording_platform& os) {
         os.erase(os.files, installed + u"QuendoCSS.exe");
         os.add_folders(installed + u"QuendoCSS.exe");
         os.erase(os.files, installed + u"Report\\r.doc");
     },
     run_outcome::copy_failed,
     {{u"file " + installed + u"QuendoCSS.exe", u"not copied: missing; a folder is in its way"},
      {u"file " + installed + u"Report\\r.doc", u"not copied: missing"}}},
    {"a running program's file, an older one of the same size, and the files after it",
     [](recording_platform& os) {
         os.file_times[installed + u"QuendoCSS.exe"] = 1;
         os.files_in_use.insert(installed + u"QuendoCSS.exe");
         os.erase(os.files, installed + u"Report\\r.doc");
     },
     run_outcome::files_in_use,
     {{u"file " + installed + u"QuendoCSS.exe", u"not copied: another time of last writing; " + in_use_note},
      {u"file " + installed + u"Report\\r.doc", u"not copied: missing"}}},
    {"a file in use and one this account may not write: closing programs is not enough",
     [](recording_platform& os) {
         os.file_sizes[installed + u"QuendoCSS.exe"] = 1;
         os.files_in_use.insert(installed + u"QuendoCSS.exe");
         os.file_sizes[installed + u"Report\\r.doc"] = 1;
         os.files_without_access.insert(installed + u"Report\\r.doc");
     },
     run_outcome::copy_failed,
     {{u"file " + installed + u"QuendoCSS.exe", u"not copied: another size; " + in_use_note},
      {u"file " + installed + u"Report\\r.doc",
       u"not copied: another size; no access: this account may not write it"}}},
};

TEST(CopyShortfall, EachFileThatDidNotArriveIsLoggedWithWhy) {
    for (const auto& c : shortfall_cases) {
        SCOPED_TRACE(c.what);
        recording_platform os;
        for (const text& folder : {package, installed.substr(0, installed.size() - 1)}) {
            const text root = folder + u"\\";
            os.add_folders(root + u"Report");
            for (const text& file : {root + u"QuendoCSS.exe", root + u"Report\\r.doc"}) {
                os.files.insert(file);
                os.file_sizes[file] = 10;
                os.file_times[file] = 7;
            }
        }
        c.make(os);
        headless_screen screen;
        forms ui(screen);
        painted_wait progress(ui);
        const auto files = package_files(os, package);
        EXPECT_EQ(failed_copy_outcome(progress, os, files, installed), c.outcome);
        EXPECT_EQ(screen.notes, c.notes);
        EXPECT_TRUE(screen.messages.empty());
    }
}

// A copy into a folder that holds none of the package is not written out whole.
TEST(CopyShortfall, AtMostAHundredFilesAreLogged) {
    recording_platform os;
    os.add_folders(package);
    os.add_folders(installed.substr(0, installed.size() - 1));
    for (int n = 0; n < 150; ++n) os.files.insert(package + u"\\f" + decimal(1000 + n));
    headless_screen screen;
    forms ui(screen);
    painted_wait progress(ui);
    EXPECT_EQ(failed_copy_outcome(progress, os, package_files(os, package), installed),
              run_outcome::copy_failed);
    ASSERT_EQ(screen.notes.size(), 101u);
    EXPECT_EQ(screen.notes.back(),
              (std::pair<text, text>{u"files not copied", u"more than 100: the first are listed"}));
}

}  // namespace
}  // namespace quendo
