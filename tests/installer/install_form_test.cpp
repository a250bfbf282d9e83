/*
 * Checks the install form in two ways. Through install_fixture's design(), it checks the form as
 * laid out: size, position, which frame owns which control, tab order, captions, fonts and styles.
 * Driven headless, it checks which editions the list offers from the packages present in the
 * working folder, and how a choice sets shared.selected_item, the three progress ticks and the
 * install button. It also checks how returning, closing and a failing presence test leave the
 * utility. utility_under_test is used where folders must be seeded before start-up.
 */
#include <gtest/gtest.h>

#include "tests/fake/design_properties.h"
#include "tests/installer/installer_fixture.h"

namespace quendo {
namespace {

using testing::install_fixture;

using testing::area;
using testing::area_of;
using testing::client_area;
using testing::name_of;

TEST(InstallForm, EveryControlLiesOnTheForm) {
    install_fixture f;
    const layout::form& d = f.install().design();
    EXPECT_EQ((std::array{d.width, d.height}), (std::array{5655, 5490}));
    EXPECT_EQ(d.position, layout::startup_position::screen_centre);
    for (const auto& c : d.controls) {
        // The empty label and the empty image sit at the right edge, mostly outside.
        const bool shows_nothing = c.name == u"Label4" || c.name == u"pic";
        // holds_corner_of only needs a corner of the control inside the client area, since these
        // two run past the right edge; every other control must lie wholly inside.
        if (shows_nothing)
            EXPECT_TRUE(client_area(d).holds_corner_of(area_of(d, c))) << name_of(c);
        else
            EXPECT_TRUE(client_area(d).holds(area_of(d, c))) << name_of(c);
    }
    EXPECT_EQ(testing::misplaced_members(d), std::vector<std::string>{});
}

TEST(InstallForm, Frame2HoldsTheProgressLabelsAndEachBoxIsLevelWithOne) {
    install_fixture f;
    const layout::form& d = f.install().design();
    // Frame2 owns the three step labels in this order, while Frame1 owns no members at all.
    EXPECT_EQ(testing::members_of(d, u"Frame2"), (std::vector<std::string>{"Label3", "Label5", "Label6"}));
    EXPECT_EQ(testing::members_of(d, u"Frame1"), std::vector<std::string>{});
    const text_view beside[] = {u"Label3", u"Label5", u"Label6"};
    for (int box = 0; box < 3; ++box) {
        const area square = area_of(d, f.control(u"Check1", box).design());
        const area label = area_of(d, f.control(beside[box]).design());
        // Each tick box shares its label's top edge and ends left of where the label starts: box 0
        // pairs with Label3, box 1 with Label5, box 2 with Label6.
        EXPECT_EQ(square.top, label.top) << box;
        EXPECT_LT(square.right, label.left) << box;
    }
}

TEST(InstallForm, TabIndexesAreUniqueWithReturnFirstAndTheImageOutside) {
    install_fixture f;
    const layout::form& d = f.install().design();
    // No tab index may be used twice. The image alone has no tab stop. btn_quit holds 0, so it is
    // first in the tab order, and every other control is 1 or above.
    EXPECT_EQ(testing::repeated_tab_indexes(d), std::vector<int>{});
    for (const auto& c : d.controls) {
        if (c.name == u"pic")
            EXPECT_EQ(c.tab_index, layout::no_tab);
        else
            EXPECT_GE(c.tab_index, c.name == u"btn_quit" ? 0 : 1) << name_of(c);
    }
    EXPECT_EQ(f.control(u"btn_quit").design().tab_index, 0);
}

TEST(InstallForm, TextsAndFontsAreTheDesigners) {
    install_fixture f;
    const layout::form& d = f.install().design();
    EXPECT_EQ(d.caption, u"Install");
    EXPECT_EQ(d.typeface.face, u"黑体");
    EXPECT_EQ(d.typeface.points, 12);
    EXPECT_EQ(d.typeface.charset, layout::chinese_charset);
    struct shown {
        text_view name;
        int index;
        text_view caption, face;
        double points;  // 0: the form's font
    };
    const shown texts[] = {
        {u"Label1", 0, u"Pirlash软件", u"宋体", 12},
        {u"Label1", 1, u"安 装 程 序", u"宋体", 12},
        {u"Label4", layout::no_index, u"", u"", 0},
        {u"Frame1", layout::no_index, u"安装产品选择", u"宋体", 10.5},
        {u"Combo1", layout::no_index, u"", u"宋体", 10.5},
        {u"Frame2", layout::no_index, u"安装进度", u"宋体", 10.5},
        {u"Label3", layout::no_index, u"安装软件包", u"宋体", 10.5},
        {u"Label5", layout::no_index, u"设置操作系统", u"宋体", 10.5},
        {u"Label6", layout::no_index, u"创建桌面快捷方式", u"宋体", 10.5},
        {u"Check1", 0, u"Check1", u"", 0},
        {u"Check1", 1, u"Check1", u"", 0},
        {u"Check1", 2, u"Check1", u"", 0},
        {u"btn_go", layout::no_index, u"执 行 安 装", u"宋体", 10.5},
        {u"btn_quit", layout::no_index, u"返回主菜单", u"宋体", 9},
    };
    // Indexed controls are looked up by name and index, the others with no_index. Label4 and the
    // three Check1 boxes carry no face of their own, so they take the form's 黑体 at 12 points.
    for (const auto& want : texts) {
        const layout::control& c = f.control(want.name, want.index).design();
        EXPECT_EQ(c.caption, want.caption) << name_of(c);
        EXPECT_EQ(c.typeface.face, want.face) << name_of(c);
        EXPECT_EQ(c.typeface.points, want.points) << name_of(c);
    }
    // Every font is of the Chinese character set; the image has none, and no caption.
    for (const auto& c : d.controls)
        EXPECT_EQ(c.typeface.charset, c.type == layout::kind::image ? 0 : layout::chinese_charset)
            << name_of(c);
    // The table names 14 controls, and the one more is the image pic, so every control on the form
    // is checked.
    EXPECT_EQ(d.controls.size(), std::size(texts) + 1);
    EXPECT_EQ(f.control(u"pic").design().caption, u"");
}

TEST(InstallForm, TitlesAreCentredAndTheListAndButtonsHaveTheirStyles) {
    install_fixture f;
    for (int line = 0; line < 2; ++line) {
        // Both title lines must be centred and transparent.
        EXPECT_EQ(f.control(u"Label1", line).design().alignment, layout::alignment::centre);
        EXPECT_TRUE(f.control(u"Label1", line).design().transparent);
    }
    EXPECT_TRUE(f.control(u"Label4").design().transparent);
    EXPECT_EQ(f.control(u"Combo1").design().style, layout::style::dropdown_list);
    EXPECT_EQ(f.control(u"btn_go").design().style, layout::style::standard);
    EXPECT_EQ(f.control(u"btn_quit").design().style, layout::style::graphical);
    EXPECT_EQ(f.control(u"btn_quit").design().mask_colour, 0x00E0E0E0u);
}

TEST(InstallForm, LoadsWithNothingChosenAndTheFocusOnReturn) {
    // Even with a package listed, nothing is chosen on load: no selection, no list index, an empty
    // field, no ticks, install disabled and the focus on the return button.
    install_fixture f{u"QuendoCSS"};
    EXPECT_EQ(f.u.open_form_names(), std::vector<text>{u"install"});
    EXPECT_EQ(f.u.shared.selected_item, -1);
    EXPECT_FALSE(f.control(u"btn_go").enabled);
    EXPECT_TRUE(f.control(u"btn_quit").enabled);
    EXPECT_EQ(f.control(u"Combo1").list_index, -1);
    EXPECT_EQ(f.control(u"Combo1").field, u"");
    EXPECT_EQ(f.ticks(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(f.install().focus(), &f.control(u"btn_quit"));
}

// rows gives, for each list position, the catalogue row that row_of_item must map it to.
struct list_case {
    const char* what;
    std::vector<text> folders, files;
    std::vector<text> items;
    std::vector<std::int16_t> rows;
};

TEST(InstallForm, ListsTheEditionsWhosePackageIsInTheWorkingFolder) {
    // The catalogue runs CSS, CSM, CSB, CTS, CTM, CTB, EnS, EnM, EnB as rows 0 to 8, and the list
    // keeps that order whatever order the folders were added in. With only CTM and EnB present,
    // the list shows them at positions 0 and 1, mapped to rows 4 and 8.
    const list_case cases[] = {
        {"two packages",
         {u"QuendoCTM", u"QuendoEnB"},
         {},
         {u"QuendoCTM (繁體漢字-考場管理)", u"QuendoEnB (English-Simulation)"},
         {4, 8}},
        {"a plain file named by a code counts", {}, {u"QuendoCSS"}, {u"QuendoCSS (简体汉字-高级管理)"}, {0}},
        {"a code in other letter case names the same folder",
         {u"quendoenm"},
         {},
         {u"QuendoEnM (English-Manager)"},
         {7}},
        {"none present", {}, {}, {}, {}},
        {"all nine, in catalogue order",
         {u"QuendoEnB", u"QuendoEnM", u"QuendoEnS", u"QuendoCTB", u"QuendoCTM", u"QuendoCTS", u"QuendoCSB",
          u"QuendoCSM", u"QuendoCSS"},
         {},
         {u"QuendoCSS (简体汉字-高级管理)", u"QuendoCSM (简体汉字-考场管理)",
          u"QuendoCSB (简体汉字-模拟练习)", u"QuendoCTS (繁體漢字-高級管理)",
          u"QuendoCTM (繁體漢字-考場管理)", u"QuendoCTB (繁體漢字-模擬練習)",
          u"QuendoEnS (English-Supervisor)", u"QuendoEnM (English-Manager)",
          u"QuendoEnB (English-Simulation)"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        // A fresh utility is made per case and seeded before start, so the list is built from
        // these folders and files alone.
        testing::utility_under_test u;
        for (const auto& folder : c.folders) u.os.folders.insert(folder);
        for (const auto& file : c.files) u.os.files.insert(file);
        u.start();
        u.ui.click(u"Main", u"Command1", 0);
        form& install = *u.ui.find(u"install");
        EXPECT_EQ(install.control(u"Combo1").items, c.items) << c.what;
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(u.shared.row_of_item(static_cast<long>(i)), c.rows[i]) << c.what;
        // The nine rows are built whatever is present.
        EXPECT_EQ(u.shared.edition_rows(8, 0), u"QuendoEnB") << c.what;
        // Each code is looked up bare, in the working folder, in catalogue order.
        const auto asked = u.os.calls_of(u"path_exists");
        // At least nine lookups must be there. The last nine are the catalogue lookups, so they
        // are counted from the end, with row 0's code first and row 8's last.
        ASSERT_GE(asked.size(), 9u) << c.what;
        EXPECT_EQ(asked[asked.size() - 9], u"path_exists QuendoCSS") << c.what;
        EXPECT_EQ(asked.back(), u"path_exists QuendoEnB") << c.what;
    }
}

TEST(InstallForm, NothingToChooseLeavesOnlyReturn) {
    install_fixture f;
    // With an empty list, choosing position 0 selects nothing, and a click on install then reaches
    // no platform call.
    f.choose(0);
    EXPECT_EQ(f.u.shared.selected_item, -1);
    EXPECT_FALSE(f.control(u"btn_go").enabled);
    f.go();
    EXPECT_TRUE(f.u.os.calls.empty());
}

TEST(InstallForm, ChoosingAnEntryRecordsItClearsTheTicksAndEnablesInstall) {
    install_fixture f{u"QuendoCTM", u"QuendoEnB"};
    // Box 0 is set directly and box 2 through a toggle event. Choosing clears both, so ticks left
    // from before never show for a new choice.
    f.control(u"Check1", 0).value = 1;
    f.u.ui.toggle(u"install", u"Check1", 2);
    f.choose(1);
    EXPECT_EQ(f.u.shared.selected_item, 1);
    // Position 1 is EnB, catalogue row 8, because only CTM and EnB are present.
    EXPECT_EQ(f.u.shared.row_of_item(f.u.shared.selected_item), 8);
    EXPECT_EQ(f.ticks(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(f.control(u"btn_go").enabled);
    // Choosing again simply replaces the selection.
    f.choose(0);
    EXPECT_EQ(f.u.shared.selected_item, 0);
}

TEST(InstallForm, ReturnClosesTheFormThenShowsTheMenuAndReopeningStartsAfresh) {
    install_fixture f{u"QuendoCSS"};
    f.choose(0);
    f.u.ui.click(u"install", u"btn_quit");
    // Return closes the install form and brings Main back without ending the utility.
    EXPECT_EQ(f.u.open_form_names(), std::vector<text>{u"Main"});
    EXPECT_FALSE(f.u.ui.ended());
    // A package added while the form is closed shows up on reopening, because the list is rebuilt
    // on each open. The earlier choice is gone.
    f.u.os.folders.insert(u"QuendoEnS");
    f.u.ui.click(u"Main", u"Command1", 0);
    EXPECT_EQ(f.control(u"Combo1").items,
              (std::vector<text>{u"QuendoCSS (简体汉字-高级管理)", u"QuendoEnS (English-Supervisor)"}));
    EXPECT_EQ(f.u.shared.selected_item, -1);
    EXPECT_FALSE(f.control(u"btn_go").enabled);
}

TEST(InstallForm, ClosingTheWindowEndsTheUtilityWithoutTheMenu) {
    install_fixture f;
    // The close box, unlike btn_quit, ends the utility and leaves no form open.
    f.u.ui.close_box(u"install");
    EXPECT_TRUE(f.u.ui.ended());
    EXPECT_TRUE(f.u.open_form_names().empty());
}

TEST(InstallForm, AFailingPresenceTestEndsTheUtilityWithItsMessage) {
    testing::utility_under_test u;
    u.start();
    // The failure is armed after start-up, so it hits the lookups made on opening the install
    // form. Error 75 is shown as a runtime error message with its text, and the utility ends.
    u.os.fail(u"path_exists", 75);
    u.ui.click(u"Main", u"Command1", 0);
    EXPECT_TRUE(u.ui.ended());
    EXPECT_EQ(u.screen.messages, std::vector<text>{u"实时错误 '75':\r\n\r\n路径/文件访问错误"});
}

}  // namespace
}  // namespace quendo
