// Which program a command line starts, as both bindings' run_hidden read it.
#include <gtest/gtest.h>

#include "platform/program_to_start.h"

namespace quendo {
namespace {

// A quoted program ends at its closing quote even with no blank after it; an unclosed quote makes
// the whole rest the program; a tab separates like a blank; a leading blank gives an empty
// program.
TEST(SplitCommandLine, TakesTheProgramAsWindowsDoes) {
    struct {
        const char16_t* line;
        program_and_arguments expected;
    } cases[] = {
        {u"C:\\WINDOWS\\system32\\cmd.exe /cCopy /y \"a\" \"b\"",
         {u"C:\\WINDOWS\\system32\\cmd.exe", u"/cCopy /y \"a\" \"b\""}},
        {u"regsvr32 c:\\windows\\system32\\comdlg32._ocx /s",
         {u"regsvr32", u"c:\\windows\\system32\\comdlg32._ocx /s"}},
        {u"\"C:\\Program Files\\x.exe\" -a", {u"C:\\Program Files\\x.exe", u"-a"}},
        {u"\"C:\\Program Files\\x.exe\"-a", {u"C:\\Program Files\\x.exe", u"-a"}},
        {u"\"C:\\unclosed -a", {u"C:\\unclosed -a", u""}},
        {u"cmd.exe\t/c rd", {u"cmd.exe", u"/c rd"}},
        {u"cmd.exe", {u"cmd.exe", u""}},
        {u" /cCopy /y \"a\" \"b\"", {u"", u"/cCopy /y \"a\" \"b\""}},  // ComSpec unset
        {u"", {u"", u""}},
    };
    // The line is printed with a failure so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(split_command_line(c.line), c.expected) << to_utf8(c.line);
}

// Only a program name with no folder and no drive comes from sys; ".exe" is added when the last
// path part has no extension, so "C:\v1.2\run" gets it too; an empty or quoted empty program gives
// an empty result.
TEST(ProgramToStart, BareNamesComeFromTheSystemFolderWithExeAdded) {
    const text sys = u"C:\\windows\\system32";
    const struct {
        text command, program;
    } cases[] = {
        {u"regsvr32 c:\\windows\\system32\\comdlg32._ocx /s", sys + u"\\regsvr32.exe"},
        {u"regsvr32.exe x", sys + u"\\regsvr32.exe"},
        {u"C:\\windows\\system32\\cmd.exe /cCopy /y \"a\" \"b\"", u"C:\\windows\\system32\\cmd.exe"},
        {u"\"C:\\Program Files\\中文\\x.exe\" a b", u"C:\\Program Files\\中文\\x.exe"},
        {u"\"C:\\Program Files\\x\" a", u"C:\\Program Files\\x.exe"},
        {u"C:\\tools\\run", u"C:\\tools\\run.exe"},
        {u"C:\\v1.2\\run", u"C:\\v1.2\\run.exe"},  // a dot in a folder is no extension
        {u"tools/run", u"tools/run.exe"},          // a folder: not from the system folder
        {u"C:run", u"C:run.exe"},                  // a drive: not from the system folder
        {u"", u""},
        {u" /cCopy /y \"a\" \"b\"", u""},
        {u"\"\" x", u""},
    };
    // Compared as UTF-8 so a failure prints readable text.
    for (const auto& c : cases)
        EXPECT_EQ(to_utf8(program_to_start(c.command, sys)), to_utf8(c.program)) << to_utf8(c.command);
}

}  // namespace
}  // namespace quendo
