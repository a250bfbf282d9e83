#include <gtest/gtest.h>

#include "installer/program_files_folder.h"
#include "tests/fake/environment_scan_cases.h"

namespace quendo {
namespace {

using testing::environment_with;
using testing::recording_platform;

TEST(ProgramFilesScan, TakesTheFirstEntryThatNamesAFolderOnADrive) {
    // In "WEIRD:NAME=..." the first colon is at position 6, so the cut starts at position 5 and
    // keeps part of the name: D:NAME=C:\Program Files\.
    const testing::environment_case cases[] = {
        {"the usual entry, cut after the folder",
         {u"CommonProgramFiles=C:\\Program Files\\Common Files"},
         u"C:\\Program Files\\"},
        {"ProgramFiles itself lacks the closing backslash",
         {u"ProgramFiles=C:\\Program Files", u"X=D:\\Program Files\\x"},
         u"D:\\Program Files\\"},
        {"other letter case is not taken", {u"A=C:\\PROGRAM FILES\\x", u"B=c:\\program files\\x"}, u"C:\\"},
        {"no : at all is passed over",
         {u"A=\\Program Files\\x", u"B=F:\\Program Files\\"},
         u"F:\\Program Files\\"},
        {": at position 1 is passed over",
         {u":\\Program Files\\", u"B=G:\\Program Files\\"},
         u"G:\\Program Files\\"},
        {": at position 2 is passed over",
         {u"A:\\Program Files\\", u"B=H:\\Program Files\\"},
         u"H:\\Program Files\\"},
        {": at position 3 is taken", {u"AB:\\Program Files\\"}, u"B:\\Program Files\\"},
        {"a : after the folder does not count", {u"A=\\Program Files\\C:\\x"}, u"C:\\"},
        {"the first : of the whole entry, the name included",
         {u"WEIRD:NAME=C:\\Program Files\\x"},
         u"D:NAME=C:\\Program Files\\"},
        {"the first hit wins",
         {u"A=1", u"B=D:\\Program Files\\x", u"C=E:\\Program Files\\x"},
         u"D:\\Program Files\\"},
        {"entry 28 is read", environment_with(u"CommonProgramFiles=E:\\Program Files\\Common Files", 28),
         u"E:\\Program Files\\"},
        {"entry 29 is not", environment_with(u"ProgramFiles=D:\\Program Files\\", 29), u"C:\\"},
        {"none gives C:\\", {u"PATH=C:\\WINDOWS", u"ComSpec=C:\\WINDOWS\\system32\\cmd.exe"}, u"C:\\"},
        {"an empty environment gives C:\\", {}, u"C:\\"},
    };
    testing::expect_found(cases, program_files_folder);
}

TEST(ProgramFilesScan, StopsReadingAtTheFirstHit) {
    recording_platform os;
    os.environment = {u"A=1", u"B=D:\\Program Files\\x", u"C=E:\\Program Files\\x"};
    program_files_folder(os);
    // Entry 2 matches, so entry 3 is never read even though it would match too.
    EXPECT_EQ(os.calls_of(u"env_entry"), (std::vector<text>{u"env_entry 1", u"env_entry 2"}));
    os.calls.clear();
    os.environment = {u"A=1"};
    program_files_folder(os);
    // Without a hit, each of the 28 readable entries is requested before the fallback.
    EXPECT_EQ(os.calls_of(u"env_entry").size(), 28u);
}

TEST(ProgramFilesScan, OneEntryOnItsOwn) {
    EXPECT_EQ(program_files_folder_in(u"ProgramFiles=C:\\Program Files\\"), u"C:\\Program Files\\");
    EXPECT_EQ(program_files_folder_in(u"P=C:\\x\\Program Files\\Program Files\\"), u"C:\\x\\Program Files\\");
    // A lone entry without a hit gives an empty string, not C:\; that default comes only from the
    // scan.
    EXPECT_EQ(program_files_folder_in(u""), u"");
    EXPECT_EQ(program_files_folder_in(u"\\Program Files\\"), u"");
}

}  // namespace
}  // namespace quendo
