// How the emulator reads command lines, as a table: quoting, glued switches, names in
// any case, unknown commands.
#include <gtest/gtest.h>

#include "platform/sandbox/wincmd/command_parser.h"

namespace quendo::wincmd {
namespace {

// One row: the text after cmd's name, and the request parse_cmd must return. The request is
// compared whole, so every field and every refusal's message and exit code must match.
struct cmd_case {
    const char16_t* arguments;
    cmd_request expected;
};

TEST(ParseCmd, ReadsWhatTheUtilitySendsAndItsVariants) {
    // Rules the rows fix: /c may be glued to the command word, and command names match in any
    // case. A backslash before a closing quote is kept as text. Adjacent quoted pieces join into
    // one argument, so "a b""c" gives a bc. A later /-y undoes an earlier /y. A leading @ is
    // dropped. & and > are plain text inside quotes and refused outside them. cmd, copy and rd
    // syntax errors exit 1, xcopy's exit 4.
    const cmd_case cases[] = {
        // provisioning copy: /c glued to the command word
        {u"/cCopy /y \"Z:\\dist\\comdlg32\\comdlg32.ocx\" \"c:\\windows\\system32\\comdlg32._ocx\"",
         copy_request{u"Z:\\dist\\comdlg32\\comdlg32.ocx", u"c:\\windows\\system32\\comdlg32._ocx", true}},
        {u"/c copy/Y a b", copy_request{u"a", u"b", true}},
        {u"/cCOPY a", copy_request{u"a", u"", false}},
        {u"/c copy /y /-y a b", copy_request{u"a", u"b", false}},
        // package copy: a backslash before the closing quote escapes nothing
        {u"/cxcopy /e /y /h /r \"Z:\\dist\\QuendoCSS\" \"C:\\Program "
         u"Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\\"",
         xcopy_request{u"Z:\\dist\\QuendoCSS", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\", true,
                       true, true, false, true}},
        {u"/cxcopy /e \"a\" \"b\\\"", xcopy_request{u"a", u"b\\", true, true, false, false}},
        // as the utility names it: by its full path in the system folder, cmd with /d
        {u"/d /cC:\\WINDOWS\\system32\\xcopy.exe /e /y /h /r \"Z:\\dist\\QuendoCSS\" \"C:\\q\\\"",
         xcopy_request{u"Z:\\dist\\QuendoCSS", u"C:\\q\\", true, true, true, false, true}},
        {u"/D /c c:\\windows\\SYSTEM32\\XCOPY.EXE a b",
         xcopy_request{u"a", u"b", false, false, false, false}},
        {u"/c XCOPY.EXE a b /S/I", xcopy_request{u"a", u"b", true, false, false, true}},
        {u"/cxcopy/e/y/i \"a b\"\"c\"", xcopy_request{u"a bc", u"", true, true, true, true}},
        // removal: switches glued to the closing quote, or each set apart
        {u" /c rd \"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\\"/s/q",
         rd_request{{u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\"}, true, true}},
        {u" /c rd \"C:\\x y\\\" /s /q", rd_request{{u"C:\\x y\\"}, true, true}},
        {u"/crd/s/q C:\\a", rd_request{{u"C:\\a"}, true, true}},
        {u"/c RMDIR /S a b", rd_request{{u"a", u"b"}, true, false}},
        {u"/c rd a", rd_request{{u"a"}, false, false}},
        // the interpreter's own switches before /c
        {u"/q /d /e:on /c rd a", rd_request{{u"a"}, false, false}},
        {u"/Q/C rd a", rd_request{{u"a"}, false, false}},
        // a leading quote goes with the line's last one
        {u"/c \"rd \"a b\"\" /s", rd_request{{u"a b"}, true, false}},
        {u"/c @rd a", rd_request{{u"a"}, false, false}},
        // nothing to do, or refused
        {u"/c", nothing{}},
        {u"/c   ", nothing{}},
        {u"", refused{u"quendo-wincmd: cmd runs one command, given after /c", 1}},
        {u"rd a", refused{u"quendo-wincmd: cmd runs one command, given after /c", 1}},
        {u"/c dir C:\\",
         refused{
             u"'dir' is not recognized as an internal or external command,\noperable program or batch file.",
             1}},
        {u"/c\"C:\\x y\\prog.exe\" a", refused{u"'C:\\x' is not recognized as an internal or external "
                                               u"command,\noperable program or batch file.",
                                               1}},
        // an xcopy anywhere else is not the system's
        {u"/d /cZ:\\dist\\xcopy.exe a b", refused{unknown_command_message(u"Z:\\dist\\xcopy.exe"), 1}},
        {u"/c rd a & rd b", refused{u"quendo-wincmd: the operator & is not supported", 1}},
        {u"/c rd \"a & b\"", rd_request{{u"a & b"}, false, false}},
        {u"/c copy a > b", refused{u"quendo-wincmd: the operator > is not supported", 1}},
        {u"/c copy", refused{u"The syntax of the command is incorrect.", 1}},
        {u"/c copy a b c", refused{u"The syntax of the command is incorrect.", 1}},
        {u"/c copy a+b c", refused{u"quendo-wincmd: copy does not join files with +", 1}},
        {u"/c copy /x a b", refused{u"Invalid switch - /x", 1}},
        {u"/c xcopy", refused{u"Invalid number of parameters", 4}},
        {u"/c xcopy a b c", refused{u"Invalid number of parameters", 4}},
        {u"/c xcopy /z a b", refused{u"Invalid switch - /z", 4}},
        {u"/c rd", refused{u"The syntax of the command is incorrect.", 1}},
        {u"/c rd /s /x a", refused{u"Invalid switch - \"x\".", 1}},
        // an unclosed quote runs to the end of the line
        {u"/c rd \"a b /s", rd_request{{u"a b /s"}, false, false}},
    };
    // The arguments are printed as UTF-8 on failure, so the failing row can be found among the
    // many.
    for (const auto& c : cases) EXPECT_EQ(parse_cmd(c.arguments), c.expected) << to_utf8(c.arguments);
}

TEST(ParseCmd, SplitsChineseNamesLikeAnyOther) {
    // Names outside ASCII are split by the same quoting rules as any other name.
    EXPECT_EQ(
        parse_cmd(u"/c rd \"C:\\Documents and Settings\\All Users\\「开始」菜单\\程序\\Pirlash\" /s /q"),
        cmd_request(
            rd_request{{u"C:\\Documents and Settings\\All Users\\「开始」菜单\\程序\\Pirlash"}, true, true}));
    // unknown_command_message builds the same text for a Chinese command name as the table's 'dir'
    // row spells out.
    EXPECT_EQ(parse_cmd(u"/c 删除 a"), cmd_request(refused{unknown_command_message(u"删除"), 1}));
}

TEST(ParseCmd, ExpandsTheVariablesOfTheEnvironmentAsTheInterpreterDoes) {
    // The names here are spelled differently from the ones looked up in the rows below, so
    // expansion must match names in any case. EMPTY is defined with an empty value.
    const std::vector<text> environment{u"ProgramFiles=C:\\Program Files", u"WINDIR=C:\\WINDOWS", u"EMPTY="};
    // Worked row: in %UNSET%windir%, UNSET is not defined, so %UNSET is kept as text. The second %
    // then opens %windir%, which expands, giving %UNSETC:\WINDOWS. An empty name (%%) and a lone %
    // stay as written.
    struct {
        const char16_t *command, *expanded;
    } cases[] = {
        {u"rd \"%programfiles%\\ZELK_NumBrel\" /s", u"rd \"C:\\Program Files\\ZELK_NumBrel\" /s"},
        {u"%WinDir%%windir%", u"C:\\WINDOWSC:\\WINDOWS"},
        {u"a%EMPTY%b", u"ab"},
        {u"%UNSET%", u"%UNSET%"},
        {u"%UNSET%windir%", u"%UNSETC:\\WINDOWS"},
        {u"100% sure", u"100% sure"},
        {u"%%", u"%%"},
        {u"%", u"%"},
    };
    // Each failure names its row, printed as UTF-8.
    for (const auto& c : cases)
        EXPECT_EQ(expand_variables(c.command, environment), c.expanded) << to_utf8(c.command);
    // A recorded folder holding %...% names another folder once the interpreter reads it.
    EXPECT_EQ(parse_cmd(u" /c rd \"%ProgramFiles%\\x\\\" /s /q", environment),
              cmd_request(rd_request{{u"C:\\Program Files\\x\\"}, true, true}));
}

TEST(ParseRegsvr32, TakesFilesAndSwitches) {
    using result = std::variant<regsvr32_request, refused>;
    // The first flag follows /s and the second /u. /s alone gives true,false, and /u /S below
    // gives true,true, so switches match in any case and in any order.
    EXPECT_EQ(parse_regsvr32(u"c:\\windows\\system32\\comdlg32._ocx /s"),
              result(regsvr32_request{{u"c:\\windows\\system32\\comdlg32._ocx"}, true, false}));
    EXPECT_EQ(parse_regsvr32(u"/u /S \"C:\\a b\\x.ocx\""),
              result(regsvr32_request{{u"C:\\a b\\x.ocx"}, true, true}));
    EXPECT_EQ(parse_regsvr32(u"comdlg32._ocx"), result(regsvr32_request{{u"comdlg32._ocx"}, false, false}));
    // Switches with no file name are refused.
    EXPECT_EQ(parse_regsvr32(u" /s"), result(refused{u"No DLL name specified.", 1}));
    EXPECT_EQ(parse_regsvr32(u"/x a"), result(refused{u"Unrecognized flag: /x", 1}));
}

TEST(ParseReg, TakesQueryWithItsKeyAndSwitches) {
    using result = std::variant<reg_query_request, refused>;
    // The key keeps its spelling as given. With no /v, the value name is nullopt, and without /s
    // the last field is false.
    EXPECT_EQ(parse_reg(u"query \"HKCU\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\""),
              result(reg_query_request{u"HKCU\\Software\\VB and VBA Program Settings\\ZELK_NumBrel",
                                       std::nullopt, false}));
    // Worked row: /v "a b" /s gives the value name a b with its quotes removed and the recursive
    // flag true. The verb matches in any case.
    EXPECT_EQ(parse_reg(u"QUERY HKLM\\x /v \"a b\" /s"), result(reg_query_request{u"HKLM\\x", u"a b", true}));
    const refused usage{u"ERROR: Invalid syntax.\nType \"REG QUERY /?\" for usage.", 1};
    // Every malformed query gets the same REG QUERY usage text: a missing key, a second key, /v
    // without a name, or an unknown switch.
    EXPECT_EQ(parse_reg(u"query"), result(usage));
    EXPECT_EQ(parse_reg(u"query a b"), result(usage));
    EXPECT_EQ(parse_reg(u"query a /v"), result(usage));
    EXPECT_EQ(parse_reg(u"query a /x"), result(usage));
    // A verb other than query, and an empty line, get the general REG usage text instead.
    EXPECT_EQ(parse_reg(u"add HKCU\\x"),
              result(refused{u"ERROR: Invalid syntax.\nType \"REG /?\" for usage.", 1}));
    EXPECT_EQ(parse_reg(u""), result(refused{u"ERROR: Invalid syntax.\nType \"REG /?\" for usage.", 1}));
}

}  // namespace
}  // namespace quendo::wincmd
