// A user's round through the real windows on a real sandbox machine: the menu, an
// installation, back to the menu, the removal of that edition, and the list of what
// remains.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "tests/qt/driver.h"
#include "tests/qt/utility_on_temporary_machine.h"

namespace quendo::testing {
namespace {

namespace fs = std::filesystem;

// Reads whether the named control is ticked; the control is expected to be a check box, since the
// cast result is used directly.
bool ticked(QWidget* window, const QString& name) {
    return qobject_cast<QCheckBox*>(&control(window, name))->isChecked();
}

// Each step reads the state the step before it left behind, so the steps cannot be reordered. The
// windows are looked up again by name after each action instead of keeping earlier pointers.
TEST(Walkthrough, InstallAnEditionThenRemoveItThroughTheWindows) {
    utility_on_temporary_machine u(QUENDO_DIST_FOLDER);
    message_answerer answers;
    u.start();
    const fs::path system32 = u.drive_c() / "WINDOWS" / "system32";

    click(u.screen.window_of(u"Main"), "Command1(0)");
    QWidget* install = u.screen.window_of(u"install");
    const QStringList editions = entries(install, "Combo1");
    // Nine entries are expected here. Index 4 is then the edition installed and later removed, so
    // a change in the list's order changes what every later check refers to.
    ASSERT_EQ(editions.size(), 9) << "every demo package is listed";
    EXPECT_EQ(editions[4], "QuendoCTM (繁體漢字-考場管理)");

    choose_entry(install, "Combo1", 4);
    EXPECT_TRUE(control(install, "btn_go").isEnabled());
    click(install, "btn_go");

    // The answerer collects each message box shown. A count of one means the installation raised
    // nothing besides its completion message.
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text, "安装完成");
    install = u.screen.window_of(u"install");
    for (const char* box : {"Check1(0)", "Check1(1)", "Check1(2)"}) EXPECT_TRUE(ticked(install, box)) << box;
    const fs::path installed = u.drive_c() / "Program Files" / "ZELK_NumBrel" / "Quendo" / "QuendoCTM";
    EXPECT_TRUE(fs::exists(installed / "QuendoCTM.exe"));
    EXPECT_TRUE(fs::exists(installed / "FormPaper" / "模拟试卷一.txt"));
    // This control file is expected from the machine's start, not from the installation step.
    EXPECT_TRUE(fs::exists(system32 / "comdlg32._ocx")) << "provisioned at start";

    click(install, "btn_quit");
    // The install window must be gone before the main window's second button opens the removal
    // window.
    ASSERT_EQ(u.screen.window_of(u"install"), nullptr);
    click(u.screen.window_of(u"Main"), "Command1(1)");
    QWidget* uninstall = u.screen.window_of(u"uninstall");
    // The removal list names only what is installed plus the remove-all entry, not every package
    // in the list seen at installation.
    ASSERT_EQ(entries(uninstall, "Combo1"), (QStringList{"QuendoCTM", "卸载所有Quendo软件并清除其系统设置"}));
    EXPECT_EQ(uninstall->focusWidget(), &control(uninstall, "btn_quit"));

    choose_entry(uninstall, "Combo1", 0);
    click(uninstall, "btn_go");
    ASSERT_EQ(answers.messages.size(), 2u);
    // Only a part of the text is checked; the whole message is printed if it is missing.
    EXPECT_TRUE(answers.messages[1].text.contains("QuendoCTM已经卸载"))
        << answers.messages[1].text.toStdString();
    EXPECT_FALSE(fs::exists(installed));

    // After a removal the window is found again with its list cut down to the remove-all entry.
    // With nothing selected, its go button is disabled.
    QWidget* reloaded = u.screen.window_of(u"uninstall");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(entries(reloaded, "Combo1"), QStringList{"卸载所有Quendo软件并清除其系统设置"})
        << "the list shows what remains";
    EXPECT_FALSE(control(reloaded, "btn_go").isEnabled());

    reloaded->close();
    // Closing this last window is expected to end the utility.
    EXPECT_TRUE(u.ui.ended());
}

}  // namespace
}  // namespace quendo::testing
