#include <gtest/gtest.h>

#include "tests/installer/installer_fixture.h"

namespace quendo {
namespace {

using testing::install_fixture;

struct designed {
    text_view name;
    int index;
    layout::kind type;
    text_view caption;
    int left, top, width, height;
    text_view face;
    double points;
    int tab_index;
};

TEST(InstallForm, LayoutIsTheDesignersTable) {
    install_fixture f;
    const layout::form& d = f.install().design();
    EXPECT_EQ(d.caption, u"Install");
    EXPECT_EQ(d.width, 5655);
    EXPECT_EQ(d.height, 5490);
    EXPECT_EQ(d.position, layout::startup_position::screen_centre);
    EXPECT_EQ(d.typeface.face, u"黑体");
    EXPECT_EQ(d.typeface.points, 12);
    EXPECT_EQ(d.typeface.charset, 134);

    using enum layout::kind;
    const designed table[] = {
        {u"Label1", 0, label, u"Pirlash软件", 120, 360, 5295, 375, u"宋体", 12, 8},
        {u"Label1", 1, label, u"安 装 程 序", 120, 720, 5295, 375, u"宋体", 12, 9},
        {u"Label4", -1, label, u"", 5520, 840, 1095, 615, u"", 0, 1},
        {u"Frame1", -1, frame, u"安装产品选择", 480, 1440, 4695, 855, u"宋体", 10.5, 7},
        {u"Combo1", -1, combo_box, u"", 600, 1800, 4455, 330, u"宋体", 10.5, 5},
        {u"pic", -1, image, u"", 5640, 1560, 975, 615, u"", 0, layout::no_tab},
        {u"Frame2", -1, frame, u"安装进度", 480, 2520, 4695, 1815, u"宋体", 10.5, 10},
        {u"Label3", -1, label, u"安装软件包", 720, 360, 1815, 375, u"宋体", 10.5, 11},
        {u"Label5", -1, label, u"设置操作系统", 720, 840, 1335, 375, u"宋体", 10.5, 12},
        {u"Label6", -1, label, u"创建桌面快捷方式", 720, 1320, 1935, 375, u"宋体", 10.5, 13},
        {u"Check1", 0, check_box, u"Check1", 840, 2880, 255, 255, u"", 0, 2},
        {u"Check1", 1, check_box, u"Check1", 840, 3360, 255, 255, u"", 0, 3},
        {u"Check1", 2, check_box, u"Check1", 840, 3840, 255, 255, u"", 0, 4},
        {u"btn_go", -1, button, u"执 行 安 装", 840, 4680, 1815, 375, u"宋体", 10.5, 6},
        {u"btn_quit", -1, button, u"返回主菜单", 2880, 4680, 1815, 375, u"宋体", 9, 0},
    };
    ASSERT_EQ(d.controls.size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const designed& want = table[i];
        const layout::control& c = d.controls[i];
        const std::string what = to_utf8(want.name) + "(" + std::to_string(want.index) + ")";
        EXPECT_EQ(c.name, want.name) << what;
        EXPECT_EQ(c.index, want.index) << what;
        EXPECT_EQ(c.type, want.type) << what;
        EXPECT_EQ(c.caption, want.caption) << what;
        EXPECT_EQ((std::array{c.left, c.top, c.width, c.height}),
                  (std::array{want.left, want.top, want.width, want.height})) << what;
        EXPECT_EQ(c.typeface.face, want.face) << what;
        EXPECT_EQ(c.typeface.points, want.points) << what;
        // Every font is of the Chinese character set; the image has none.
        EXPECT_EQ(c.typeface.charset, want.name == u"pic" ? 0 : 134) << what;
        EXPECT_EQ(c.tab_index, want.tab_index) << what;
        const bool in_frame2 = want.name == u"Label3" || want.name == u"Label5" || want.name == u"Label6";
        EXPECT_EQ(c.container, in_frame2 ? u"Frame2" : u"") << what;
        const bool transparent = want.name == u"Label1" || want.name == u"Label4";
        EXPECT_EQ(c.transparent, transparent) << what;
        EXPECT_EQ(c.alignment, want.name == u"Label1" ? layout::alignment::centre : layout::alignment::left)
            << what;
    }
    EXPECT_EQ(f.control(u"Combo1").design().style, layout::style::dropdown_list);
    EXPECT_EQ(f.control(u"btn_go").design().style, layout::style::standard);
    EXPECT_EQ(f.control(u"btn_quit").design().style, layout::style::graphical);
    EXPECT_EQ(f.control(u"btn_quit").design().mask_colour, 0x00E0E0E0u);
}

TEST(InstallForm, LoadsWithNothingChosenAndTheFocusOnReturn) {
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

struct list_case {
    const char* what;
    std::vector<text> folders, files;
    std::vector<text> items;
    std::vector<std::int16_t> rows;
};

TEST(InstallForm, ListsTheEditionsWhosePackageIsInTheWorkingFolder) {
    const list_case cases[] = {
        {"two packages", {u"QuendoCTM", u"QuendoEnB"}, {},
         {u"QuendoCTM (繁體漢字-考場管理)", u"QuendoEnB (English-Simulation)"}, {4, 8}},
        {"a plain file named by a code counts", {}, {u"QuendoCSS"},
         {u"QuendoCSS (简体汉字-高级管理)"}, {0}},
        {"a code in other letter case names the same folder", {u"quendoenm"}, {},
         {u"QuendoEnM (English-Manager)"}, {7}},
        {"none present", {}, {}, {}, {}},
        {"all nine, in catalogue order",
         {u"QuendoEnB", u"QuendoEnM", u"QuendoEnS", u"QuendoCTB", u"QuendoCTM", u"QuendoCTS",
          u"QuendoCSB", u"QuendoCSM", u"QuendoCSS"},
         {},
         {u"QuendoCSS (简体汉字-高级管理)", u"QuendoCSM (简体汉字-考场管理)",
          u"QuendoCSB (简体汉字-模拟练习)", u"QuendoCTS (繁體漢字-高級管理)",
          u"QuendoCTM (繁體漢字-考場管理)", u"QuendoCTB (繁體漢字-模擬練習)",
          u"QuendoEnS (English-Supervisor)", u"QuendoEnM (English-Manager)",
          u"QuendoEnB (English-Simulation)"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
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
        ASSERT_GE(asked.size(), 9u) << c.what;
        EXPECT_EQ(asked[asked.size() - 9], u"path_exists QuendoCSS") << c.what;
        EXPECT_EQ(asked.back(), u"path_exists QuendoEnB") << c.what;
    }
}

TEST(InstallForm, NothingToChooseLeavesOnlyReturn) {
    install_fixture f;
    f.choose(0);
    EXPECT_EQ(f.u.shared.selected_item, -1);
    EXPECT_FALSE(f.control(u"btn_go").enabled);
    f.go();
    EXPECT_TRUE(f.u.os.calls.empty());
}

TEST(InstallForm, ChoosingAnEntryRecordsItClearsTheTicksAndEnablesInstall) {
    install_fixture f{u"QuendoCTM", u"QuendoEnB"};
    f.control(u"Check1", 0).value = 1;
    f.u.ui.toggle(u"install", u"Check1", 2);
    f.choose(1);
    EXPECT_EQ(f.u.shared.selected_item, 1);
    EXPECT_EQ(f.u.shared.row_of_item(f.u.shared.selected_item), 8);
    EXPECT_EQ(f.ticks(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(f.control(u"btn_go").enabled);
    f.choose(0);
    EXPECT_EQ(f.u.shared.selected_item, 0);
}

TEST(InstallForm, ReturnClosesTheFormThenShowsTheMenuAndReopeningStartsAfresh) {
    install_fixture f{u"QuendoCSS"};
    f.choose(0);
    f.u.ui.click(u"install", u"btn_quit");
    EXPECT_EQ(f.u.open_form_names(), std::vector<text>{u"Main"});
    EXPECT_FALSE(f.u.ui.ended());
    f.u.os.folders.insert(u"QuendoEnS");
    f.u.ui.click(u"Main", u"Command1", 0);
    EXPECT_EQ(f.control(u"Combo1").items,
              (std::vector<text>{u"QuendoCSS (简体汉字-高级管理)", u"QuendoEnS (English-Supervisor)"}));
    EXPECT_EQ(f.u.shared.selected_item, -1);
    EXPECT_FALSE(f.control(u"btn_go").enabled);
}

TEST(InstallForm, ClosingTheWindowEndsTheUtilityWithoutTheMenu) {
    install_fixture f;
    f.u.ui.close_box(u"install");
    EXPECT_TRUE(f.u.ui.ended());
    EXPECT_TRUE(f.u.open_form_names().empty());
}

TEST(InstallForm, AFailingPresenceTestEndsTheUtilityWithItsMessage) {
    testing::utility_under_test u;
    u.start();
    u.os.fail(u"path_exists", 75);
    u.ui.click(u"Main", u"Command1", 0);
    EXPECT_TRUE(u.ui.ended());
    EXPECT_EQ(u.screen.messages, std::vector<text>{u"实时错误 '75':\r\n\r\n路径/文件访问错误"});
}

}  // namespace
}  // namespace quendo
