/*
 * Tests how the uninstall form finds what to list, how it is laid out and how its controls
 * respond. Each test builds an uninstall_fixture, seeds settings records or installations, and
 * opens the form from the main menu. It then checks the combo's items, the shared edition rows and
 * selection, the enabled state of go, or the form's design. Discovery reads each edition's record
 * in a fixed walk order and fills one row per recorded folder, then the marker row, then the
 * remove-everything entry. Opening always ends with nothing selected, so only choosing an item
 * enables go.
 */
#include <gtest/gtest.h>

#include "tests/fake/design_properties.h"
#include "tests/uninstaller/uninstall_fixture.h"

namespace quendo {
namespace {

using testing::everything;
using testing::setting;
using testing::uninstall_fixture;

// One discovery scenario: the settings store to seed, the edition codes expected in the list, and
// the folder expected beside each code in the shared rows.
struct discovery_case {
    const char* what;
    std::vector<setting> store;
    std::vector<text> listed;   // before the remove-everything entry
    std::vector<text> folders;  // column 1 of those rows
};

// A setting under the application name that uninstall_fixture::record also writes to.
setting record(const text& code, const text& key, const text& value) {
    return {u"ZELK_NumBrel", code, key, value};
}

// A row is listed for each key containing "path" in lower case with a non-empty value. Editions
// follow walk order and keys follow the store's order within an edition. A capital P, an empty
// value or another application's section lists nothing. The marker always follows the last row,
// and nothing is chosen.
TEST(Discovery, ListsOneEntryPerRecordedFolderInWalkOrderThenTheMarker) {
    const discovery_case cases[] = {
        {"no record at all", {}, {}, {}},
        {"QuendoEnS and QuendoCSB",
         {record(u"QuendoEnS", u"path", u"C:\\e\\"), record(u"QuendoCSB", u"path", u"C:\\c\\")},
         {u"QuendoCSB", u"QuendoEnS"},
         {u"C:\\c\\", u"C:\\e\\"}},
        {"an empty path", {record(u"QuendoCSS", u"path", u"")}, {}, {}},
        {"path not the first pair",
         {record(u"QuendoCSM", u"installed", u"2612130845"), record(u"QuendoCSM", u"path", u"C:\\m\\")},
         {u"QuendoCSM"},
         {u"C:\\m\\"}},
        {"two keys containing path",
         {record(u"QuendoCTB", u"path", u"C:\\a\\"), record(u"QuendoCTB", u"oldpath2", u"C:\\b\\")},
         {u"QuendoCTB", u"QuendoCTB"},
         {u"C:\\a\\", u"C:\\b\\"}},
        {"Path with a capital", {record(u"QuendoEnM", u"Path", u"C:\\p\\")}, {}, {}},
        {"another application", {{u"Other", u"QuendoEnB", u"path", u"C:\\o\\"}}, {}, {}},
    };
    for (const auto& c : cases) {
        uninstall_fixture f;
        // Replaces the whole store, so only the case's records exist.
        f.u.os.settings = c.store;
        f.open();
        std::vector<text> listed = c.listed;
        listed.push_back(everything);
        EXPECT_EQ(f.listed(), listed) << c.what;
        for (std::size_t k = 0; k < c.folders.size(); ++k) {
            EXPECT_EQ(f.u.shared.edition_rows(static_cast<long>(k), 0), c.listed[k]) << c.what;
            EXPECT_EQ(f.u.shared.edition_rows(static_cast<long>(k), 1), c.folders[k]) << c.what;
        }
        // The marker sits in column 1 of the row after the last listed one; with nothing listed
        // that is row 0.
        EXPECT_EQ(f.u.shared.edition_rows(static_cast<long>(c.listed.size()), 1), u"*****") << c.what;
        EXPECT_EQ(f.u.shared.selected_item, -1) << c.what;
        EXPECT_FALSE(f.control(u"btn_go").enabled) << c.what;
        EXPECT_EQ(f.control(u"Combo1").field, u"") << c.what;
    }
}

// Opening the form again reads the record of each of the nine editions once, in walk order. open
// cleared the earlier calls, so only the re-show's reads are counted.
TEST(Discovery, ReadsEveryEditionsRecordInWalkOrder) {
    uninstall_fixture f;
    f.open();
    f.u.ui.close(u"uninstall");
    f.u.ui.show(u"uninstall");
    EXPECT_EQ(
        f.u.os.calls_of(u"settings_read_all"),
        (std::vector<text>{
            u"settings_read_all QuendoCSB", u"settings_read_all QuendoCSM", u"settings_read_all QuendoCSS",
            u"settings_read_all QuendoCTB", u"settings_read_all QuendoCTM", u"settings_read_all QuendoCTS",
            u"settings_read_all QuendoEnB", u"settings_read_all QuendoEnM", u"settings_read_all QuendoEnS"}));
}

// Thirty path keys give at most twenty rows: the fifteen of the first edition in walk order, then
// path0 to path4 of the second. Row 19 is therefore C:\s4\, the marker takes row 20, and
// remove-everything is item 20. No message is shown, and choosing item 20 selects it.
TEST(Discovery, PastTwentyFoldersListsTheFirstTwentyAndTheMarkerInRowTwenty) {
    uninstall_fixture f;
    for (int k = 0; k < 15; ++k) f.record(u"QuendoCSB", u"path" + decimal(k), u"C:\\b" + decimal(k) + u"\\");
    for (int k = 0; k < 15; ++k) f.record(u"QuendoEnS", u"path" + decimal(k), u"C:\\s" + decimal(k) + u"\\");
    f.open();
    ASSERT_EQ(f.listed().size(), 21u);
    EXPECT_EQ(f.listed()[19], u"QuendoEnS");
    EXPECT_EQ(f.u.shared.edition_rows(19, 1), u"C:\\s4\\");
    EXPECT_EQ(f.u.shared.edition_rows(20, 1), u"*****");
    EXPECT_EQ(f.listed()[20], everything);
    EXPECT_TRUE(f.u.screen.messages.empty());
    f.choose(20);
    EXPECT_EQ(f.u.shared.selected_item, 20);
}

// Failing the read from the first call on shows the runtime error 70 message and ends the utility.
TEST(Discovery, AFailingFirstReadStopsTheUtility) {
    uninstall_fixture f;
    f.u.os.fail(u"settings_read_all", 70, 1);
    f.open();
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"实时错误 '70':\r\n\r\n没有权限"});
    EXPECT_TRUE(f.u.ui.ended());
}

// Reads fail from the second call on: the first edition's read succeeds, and later editions are
// skipped silently without ending the utility.
TEST(Discovery, LaterFailingReadsAreSkippedAndListNothing) {
    uninstall_fixture f;
    f.install(u"QuendoCSB");
    f.install(u"QuendoCSM");
    f.u.os.fail(u"settings_read_all", 70, 2);
    f.open();
    EXPECT_EQ(f.listed(), (std::vector<text>{u"QuendoCSB", everything}));
    EXPECT_TRUE(f.u.screen.messages.empty());
    EXPECT_FALSE(f.u.ui.ended());
}

// The form's size and centred start position are checked. Each control lies within the client area
// and none belongs to a container, Frame1 included. The combo still lies inside the frame's area.
TEST(UninstallForm, EveryControlLiesOnTheFormAndTheListOverTheFrameNotInIt) {
    uninstall_fixture f;
    f.open();
    const layout::form& d = f.uninstall().design();
    EXPECT_EQ((std::array{d.width, d.height}), (std::array{5640, 3390}));
    EXPECT_EQ(d.position, layout::startup_position::screen_centre);
    for (const auto& c : d.controls)
        EXPECT_TRUE(testing::client_area(d).holds(testing::area_of(d, c))) << testing::name_of(c);
    EXPECT_EQ(testing::misplaced_members(d), std::vector<std::string>{});
    EXPECT_EQ(testing::members_of(d, u"Frame1"), std::vector<std::string>{});
    const auto& frame = f.control(u"Frame1").design();
    EXPECT_TRUE(testing::area_of(d, frame).holds(testing::area_of(d, f.control(u"Combo1").design())));
}

// Tab indexes are unique, the return button has index 0 and the focus on opening, and the picture
// has no tab stop.
TEST(UninstallForm, TabIndexesAreUniqueAndTheReturnButtonHasTheFocus) {
    uninstall_fixture f;
    f.open();
    form& un = f.uninstall();
    EXPECT_EQ(testing::repeated_tab_indexes(un.design()), std::vector<int>{});
    EXPECT_EQ(f.control(u"btn_quit").design().tab_index, 0);
    EXPECT_EQ(f.control(u"pic").design().tab_index, layout::no_tab);
    EXPECT_EQ(un.focus(), &un.control(u"btn_quit"));
}

// Checks each control's design-time caption and font, with the form's own caption and font as
// well.
TEST(UninstallForm, TextsFontsAndStylesAreTheDesigners) {
    uninstall_fixture f;
    f.open();
    const layout::form& d = f.uninstall().design();
    EXPECT_EQ(d.caption, u"uninstall");
    EXPECT_EQ(d.typeface.face, u"黑体");
    EXPECT_EQ(d.typeface.points, 12);
    struct shown {
        text_view name;
        int index;
        text_view caption;
        double points;  // of "宋体"; 0: no font
    };
    // Label1 is a control array with two elements, index 0 and index 1; the other controls have no
    // index.
    const shown texts[] = {
        {u"Label1", 0, u"Pirlash软件", 12},
        {u"Label1", 1, u"卸 载 程 序", 12},
        {u"pic", layout::no_index, u"", 0},
        {u"Frame1", layout::no_index, u"卸载任务选择", 10.5},
        {u"Combo1", layout::no_index, u"", 10.5},
        {u"btn_go", layout::no_index, u"执 行 卸 载", 9},
        {u"btn_quit", layout::no_index, u"返回主菜单", 9},
    };
    // The table names every control, so a control added to the design fails this count.
    ASSERT_EQ(d.controls.size(), std::size(texts));
    for (const auto& want : texts) {
        const layout::control& c = f.uninstall().control(want.name, want.index).design();
        EXPECT_EQ(c.caption, want.caption) << testing::name_of(c);
        EXPECT_EQ(c.typeface.points, want.points) << testing::name_of(c);
        // Each control with a font uses the same face and the Chinese charset; those without a
        // font have neither.
        EXPECT_EQ(c.typeface.face, want.points > 0 ? u"宋体" : u"") << testing::name_of(c);
        EXPECT_EQ(c.typeface.charset, want.points > 0 ? layout::chinese_charset : 0) << testing::name_of(c);
    }
    for (int line = 0; line < 2; ++line) {
        EXPECT_EQ(f.uninstall().control(u"Label1", line).design().alignment, layout::alignment::centre);
        EXPECT_TRUE(f.uninstall().control(u"Label1", line).design().transparent);
    }
    // The list is a dropdown combo, and both buttons are graphical with the same mask colour.
    EXPECT_EQ(f.control(u"Combo1").design().style, layout::style::dropdown_combo);
    for (text_view button : {u"btn_go", u"btn_quit"}) {
        EXPECT_EQ(f.control(button).design().style, layout::style::graphical);
        EXPECT_EQ(f.control(button).design().mask_colour, 0x00E0E0E0u);
    }
}

// Typing an entry's text into the combo selects nothing and leaves go disabled. Choosing any item,
// the remove-everything entry at 1 included, sets the selection and enables go.
TEST(UninstallForm, ChoosingSetsTheSelectionAndEnablesGoTypingDoesNot) {
    uninstall_fixture f;
    f.install(u"QuendoCSB");
    f.open();
    f.u.ui.type_text(u"uninstall", u"Combo1", u"QuendoCSB");
    EXPECT_EQ(f.control(u"Combo1").field, u"QuendoCSB");
    EXPECT_EQ(f.u.shared.selected_item, -1);
    EXPECT_FALSE(f.control(u"btn_go").enabled);
    f.choose(1);
    EXPECT_EQ(f.u.shared.selected_item, 1);
    EXPECT_TRUE(f.control(u"btn_go").enabled);
    f.choose(0);
    EXPECT_EQ(f.u.shared.selected_item, 0);
    EXPECT_TRUE(f.control(u"btn_go").enabled);
}

// Return shows the main menu and closes this form, so reopening it builds a fresh one with nothing
// selected.
TEST(UninstallForm, ReturnShowsTheMenuAndClosesTheForm) {
    uninstall_fixture f;
    f.open();
    f.u.ui.click(u"uninstall", u"btn_quit");
    EXPECT_EQ(f.u.open_form_names(), std::vector<text>{u"Main"});
    EXPECT_TRUE(f.u.ui.find(u"Main")->visible());
    f.u.ui.click(u"Main", u"Command1", 1);
    EXPECT_EQ(f.u.open_form_names(), std::vector<text>{u"uninstall"});
    EXPECT_EQ(f.u.shared.selected_item, -1);
}

// The form's close box ends the whole utility instead of returning to the menu.
TEST(UninstallForm, ItsCloseBoxEndsTheUtility) {
    uninstall_fixture f;
    f.open();
    f.u.ui.close_box(u"uninstall");
    EXPECT_TRUE(f.u.ui.ended());
}

}  // namespace
}  // namespace quendo
