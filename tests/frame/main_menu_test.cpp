/*
 * Tests the main menu form of the utility as utility_under_test starts it: its designed captions,
 * its first focus, and what its three Command1 buttons and its close box do. SetUp calls u.start()
 * afresh for every test.
 */
#include <gtest/gtest.h>

#include "tests/fake/utility_under_test.h"

namespace quendo {
namespace {

using testing::utility_under_test;

struct MainMenu : ::testing::Test {
    utility_under_test u;
    void SetUp() override { u.start(); }
};

TEST_F(MainMenu, ShowsTheDesignedCaptionsWithTheInstallButtonFocused) {
    form& menu = *u.ui.find(u"Main");
    EXPECT_EQ(menu.design().caption, u"Form1");
    EXPECT_EQ(menu.control(u"Label1", 0).design().caption, u"Pirlash软件");
    EXPECT_EQ(menu.control(u"Label1", 1).design().caption, u"安装或卸载选择");
    EXPECT_EQ(menu.control(u"Command1", 2).design().caption, u"退       出 ");
    // Focus starts on Command1 index 0, the install button.
    EXPECT_EQ(menu.focus(), &menu.control(u"Command1", 0));
}

// Index 0 opens install and index 1 opens uninstall; each closes the menu, so the menu is shown
// again before the second click.
TEST_F(MainMenu, InstallAndUninstallOpenTheirFormAndCloseTheMenu) {
    u.ui.click(u"Main", u"Command1", 0);
    EXPECT_EQ(u.open_form_names(), std::vector<text>{u"install"});
    EXPECT_TRUE(u.ui.find(u"install")->visible());
    u.ui.close(u"install");
    u.ui.show(u"Main");
    u.ui.click(u"Main", u"Command1", 1);
    EXPECT_EQ(u.open_form_names(), std::vector<text>{u"uninstall"});
    EXPECT_FALSE(u.ui.ended());
}

// Index 2 ends the program with no form left open and no message.
TEST_F(MainMenu, ExitEndsAtOnce) {
    u.ui.click(u"Main", u"Command1", 2);
    EXPECT_TRUE(u.ui.ended());
    EXPECT_TRUE(u.open_form_names().empty());
    EXPECT_TRUE(u.screen.messages.empty());
}

// The menu is the only open form, so closing it ends the program.
TEST_F(MainMenu, ClosingTheMenuByItsCloseBoxEndsTheProgram) {
    u.ui.close_box(u"Main");
    EXPECT_TRUE(u.ui.ended());
}

}  // namespace
}  // namespace quendo
