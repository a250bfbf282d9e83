// The common-dialog control in the unattended mode: a registration that fails at start-up
// gives its own exit code once the run's work is done, and /verify checks that the
// control in the system folder is registered to that file.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/start_form.h"
#include "tests/fake/recording_platform.h"
#include "tests/unattended/unattended_host_for_tests.h"

namespace quendo::testing {
namespace {

const text control = u"C:\\WINDOWS\\system32\\comdlg32._ocx";
const text registration = u"C:\\WINDOWS\\system32\\regsvr32.exe c:\\windows\\system32\\comdlg32._ocx /s";
const text css = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";

struct ControlRegistration : ::testing::Test {
    recording_platform os;
    host_for_tests host{os};

    ControlRegistration() {
        os.files.insert(control);
        os.folders.insert(u"QuendoCSS");
        os.folders.insert(u"Z:\\dist\\QuendoCSS");
        os.files.insert(u"Z:\\dist\\QuendoCSS\\QuendoCSS.exe");
        // A removal takes its folder with everything in it.
        os.on_wait = [this](const text& command) {
            const auto quote = command.find(u" rd \"");
            if (quote == text::npos) return;
            const auto start = quote + 5;
            const text folder = command.substr(start, command.find(u'"', start) - start);
            const auto inside = [&](const text& path) {
                return equal_ignoring_case(text_view(path + u"\\").substr(0, folder.size()), folder);
            };
            std::erase_if(os.folders, inside);
            std::erase_if(os.files, inside);
        };
    }
    int run(std::vector<text> arguments) {
        host.out.lines.clear();
        host.logs.clear();
        arguments.insert(arguments.end(), {u"/log", u"run.log"});
        return run_unattended(arguments, host);
    }
    bool logged(const std::pair<text, text>& wanted) {
        const auto steps = host.steps(u"run.log");
        return std::find(steps.begin(), steps.end(), wanted) != steps.end();
    }
};

TEST_F(ControlRegistration, AFailedRegistrationEndsEachRunThatDidItsWorkWith6) {
    os.exit_codes = {3};  // regsvr32: the damaged control cannot be loaded
    EXPECT_EQ(run({u"/install", u"QuendoCSS"}), 6);
    EXPECT_TRUE(logged({u"command " + registration, u"exit code 3"}));
    EXPECT_TRUE(logged({u"message", u"安装完成"})) << "the installation itself is done";
    EXPECT_TRUE(logged({u"verify control c:\\windows\\system32\\comdlg32._ocx", u"not_registered"}));
    EXPECT_TRUE(logged({u"end", u"exit code 6 (the control is not registered)"}));
    EXPECT_EQ(std::count(os.commands.begin(), os.commands.end(), registration), 1)
        << "the control already there is registered, not replaced";

    // Registered once; then the file is damaged: the registry still names it, but the
    // run's own registration fails.
    EXPECT_EQ(run({u"/install", u"QuendoCSS"}), 0);
    for (const std::vector<text>& arguments : {std::vector<text>{u"/install", u"QuendoCSS"},
                                               {u"/uninstall", u"QuendoCSS"},
                                               {u"/uninstall", u"all"}}) {
        os.exit_codes = {3};
        EXPECT_EQ(run(arguments), 6) << to_utf8(arguments.front() + u" " + arguments.back());
    }
}

TEST_F(ControlRegistration, AFailedRunKeepsItsOwnExitCode) {
    os.exit_codes = {3, 4};  // regsvr32 fails, and so does the copy
    EXPECT_EQ(run({u"/install", u"QuendoCSS"}), 3);
}

TEST_F(ControlRegistration, VerifyFindsTheControlMissingOrNotRegisteredToItsFile) {
    ASSERT_EQ(run({u"/install", u"QuendoCSS"}), 0);
    ASSERT_EQ(run({u"/verify", u"all"}), 0);
    EXPECT_TRUE(host.out.lines.empty());
    EXPECT_EQ(
        os.calls_of(u"registered_as_server").back(),
        u"registered_as_server " + text(common_dialog_class) + u" c:\\windows\\system32\\comdlg32._ocx");

    os.registered_servers = {u"D:\\elsewhere\\comdlg32.ocx"};
    EXPECT_EQ(run({u"/verify", u"QuendoCSS"}), 6);
    EXPECT_EQ(host.out.lines, std::vector<text>{u"control\tc:\\\\windows\\\\system32\\\\\tnot_registered\t"
                                                u"c:\\\\windows\\\\system32\\\\comdlg32._ocx"});
    os.erase(os.files, control);
    EXPECT_EQ(run({u"/verify", u"QuendoCSS"}), 6);
    EXPECT_EQ(host.out.lines, std::vector<text>{u"control\tc:\\\\windows\\\\system32\\\\\tmissing\t"
                                                u"c:\\\\windows\\\\system32\\\\comdlg32._ocx"});

    // An incomplete installation outweighs the control; with nothing installed there is
    // nothing the control serves.
    os.erase(os.files, css + u"QuendoCSS.exe");
    EXPECT_EQ(run({u"/verify", u"QuendoCSS"}), 3);
    EXPECT_EQ(host.out.lines.size(), 2u);
    os.settings_delete(u"ZELK_NumBrel");
    EXPECT_EQ(run({u"/verify", u"all"}), 2);
}

}  // namespace
}  // namespace quendo::testing
