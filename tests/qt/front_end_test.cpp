// The Qt front end over any layout table: geometry from twips, frames and their
// labels, tab order and focus, acts passed back to the runtime and drawn from its
// state, windows of forms closed and reopened, close boxes and message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "platform/qt/qt_front_end.h"
#include "platform/qt/qt_text.h"
#include "tests/qt/driver.h"
#include "tests/qt/launcher.h"

namespace quendo::testing {
namespace {

using layout::kind;
using qt::qt_front_end;

using layout::chinese_charset;
constexpr layout::font song{u"宋体", 10.5, chinese_charset};

// Every kind of control; the label in the frame comes before its frame in the table.
// clang-format off
constexpr layout::control sample_controls[] = {
    {.name = u"Label3", .type = kind::label, .caption = u"安装软件包", .left = 720, .top = 360,
     .width = 1815, .height = 375, .typeface = song, .tab_index = 11, .container = u"Frame2"},
    {.name = u"Frame2", .type = kind::frame, .caption = u"安装进度", .left = 480, .top = 2520,
     .width = 4695, .height = 1815, .typeface = song, .tab_index = 10},
    {.name = u"Label1", .index = 0, .type = kind::label, .caption = u"Pirlash软件", .left = 120,
     .top = 360, .width = 5295, .height = 375, .typeface = {u"宋体", 12, chinese_charset}, .tab_index = 8,
     .alignment = layout::alignment::centre, .transparent = true},
    {.name = u"Combo1", .type = kind::combo_box, .left = 600, .top = 1800, .width = 4455,
     .height = 330, .typeface = song, .tab_index = 2, .style = layout::style::dropdown_list},
    {.name = u"Combo2", .type = kind::combo_box, .left = 600, .top = 2200, .width = 4455,
     .height = 330, .typeface = song, .tab_index = 3, .style = layout::style::dropdown_combo},
    {.name = u"Check1", .index = 0, .type = kind::check_box, .caption = u"Check1", .left = 840,
     .top = 2880, .width = 255, .height = 255, .tab_index = 4},
    {.name = u"btn_go", .type = kind::button, .caption = u"执 行 安 装", .left = 840,
     .top = 4680, .width = 1815, .height = 375, .typeface = song, .tab_index = 1},
    {.name = u"btn_quit", .type = kind::button, .caption = u"返回主菜单", .left = 2880,
     .top = 4680, .width = 1815, .height = 375, .typeface = {u"宋体", 9, chinese_charset}, .tab_index = 0,
     .style = layout::style::graphical, .mask_colour = 0x00E0E0E0},
    {.name = u"pic", .type = kind::image, .left = 5640, .top = 1560, .width = 975, .height = 615},
};
// clang-format on

// clang-format off
constexpr layout::form sample_design{
    .name = u"sample",
    .caption = u"Sample",
    .width = 5655, .height = 5490,
    .typeface = {u"黑体", 12, chinese_charset},
    .position = layout::startup_position::screen_centre,
    .controls = sample_controls,
};
// clang-format on

// Load fills the lists and disables btn_go; choosing from Combo1 enables it and
// clears the box; btn_go reloads the form; btn_quit shows a message, then closes.
class sample_form : public form {
public:
    // Builds the sample form from sample_design for the given forms runtime.
    explicit sample_form(forms& ui) : form(ui, sample_design) {}
    // btn_quit shows this text, so a test can replace it before clicking. The line_break between
    // the two lines reaches the box as a single newline.
    text farewell = text(u"第一行") + text(line_break) + u"第二行";  // btn_quit's message

private:
    // Runs each time the form loads, so a reopened window again starts with btn_go disabled and
    // Check1(0) ticked.
    void on_load() override {
        control(u"Combo1").add_item(u"QuendoCSB");
        control(u"Combo1").add_item(u"QuendoEnS");
        control(u"Combo2").add_item(u"QuendoCTM");
        control(u"Combo2").add_item(u"卸载所有Quendo软件并清除其系统设置");
        control(u"btn_go").enabled = false;
        control(u"Check1", 0).value = 1;
    }
    // Reacts by control name; a click on any other control does nothing.
    void on_click(std::u16string_view name, int) override {
        if (name == u"Combo1") {
            control(u"btn_go").enabled = true;
            control(u"Check1", 0).value = 0;
        } else if (name == u"btn_go") {
            // Closing and then showing the form in one handler makes the runtime load it afresh,
            // with a new window and another on_load.
            ui.close(u"sample");
            ui.show(u"sample");
        } else if (name == u"btn_quit") {
            // The box is modal, so the close runs only after it is answered. Closing the last form
            // ends the program.
            ui.show_message(farewell);
            ui.close(u"sample");
        }
    }
};

// Keys pressed on a list, open or closed, from nothing chosen: the entry chosen after
// them (-1: none), and how many times the list's Click handler ran.
struct list_keys_case {
    const char* what;
    bool open;
    std::vector<Qt::Key> pressed;
    int chosen;
    int clicks;
};

// Each test gets its own qt_front_end and forms runtime. The sample is defined and a launcher is
// defined over it, so ui.start(u"launcher") opens the sample window.
class FrontEnd : public ::testing::Test {
protected:
    FrontEnd() {
        ui.define(u"sample", [](forms& f) { return std::make_unique<sample_form>(f); });
        define_launcher(ui, u"sample");
    }

    // Gives null once the form is closed, as the close tests expect.
    QWidget* window() { return screen.window_of(u"sample"); }
    // The runtime's form object behind the window, used to read and set control state directly.
    sample_form& state() { return static_cast<sample_form&>(*ui.find(u"sample")); }
    // Converts twips to pixels at the primary screen's logical DPI, so expected geometry is
    // computed the same way on any test screen.
    static int px(int twips) {
        return layout::pixels(twips, QGuiApplication::primaryScreen()->logicalDotsPerInch());
    }

    void expect_list_keys(const std::vector<list_keys_case>& cases);

    // The one box the sample shows when its quit button is pressed, answered with OK.
    message_answerer::shown quit_box() {
        // The answerer is created after start, so the only box it sees is the quit box.
        ui.start(u"launcher");
        message_answerer answers;
        click(window(), "btn_quit");
        EXPECT_EQ(answers.messages.size(), 1u);
        // An empty shown is returned when no box appeared, so callers never index past the end.
        return answers.messages.empty() ? message_answerer::shown{} : answers.messages[0];
    }

    // screen is declared before ui, so it is built first and destroyed after ui, which is given
    // it.
    qt_front_end screen;
    forms ui{screen};
};

TEST_F(FrontEnd, WindowAndControlsTakeTheirPlacesFromTheTableInTwips) {
    ui.start(u"launcher");
    QWidget* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Sample");
    // The window's client size comes from the form's width and height in twips.
    EXPECT_EQ(w->size(), QSize(px(5655), px(5490)));
    EXPECT_FALSE(w->windowIcon().isNull());
    const QRect screen_area = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame, title bar included, must sit centred on the available area to within one pixel,
    // as screen_centre asks.
    EXPECT_LE((w->frameGeometry().center() - screen_area.center()).manhattanLength(), 1);

    struct expected {
        const char* name;
        int left, top, width, height;
    };
    // Check1 and Label1 carry an index, so their object names carry it in brackets; the unindexed
    // controls do not.
    for (const expected e :
         {expected{"Combo1", 600, 1800, 4455, 330}, expected{"btn_quit", 2880, 4680, 1815, 375},
          expected{"Check1(0)", 840, 2880, 255, 255}, expected{"Label1(0)", 120, 360, 5295, 375},
          expected{"Frame2", 480, 2520, 4695, 1815}, expected{"pic", 5640, 1560, 975, 615}}) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(control(w, e.name).geometry(), QRect(px(e.left), px(e.top), px(e.width), px(e.height)));
    }
    // A label inside a frame is placed relative to the frame.
    QWidget& in_frame = control(w, "Label3");
    EXPECT_EQ(in_frame.parentWidget(), &control(w, "Frame2"));
    // A control in a frame uses the same twips as a top-level one, measured from the frame.
    EXPECT_EQ(in_frame.geometry(), QRect(px(720), px(360), px(1815), px(375)));
}

TEST_F(FrontEnd, EachKindIsDrawnAsTheTableSays) {
    ui.start(u"launcher");
    QWidget* w = window();

    auto* title = qobject_cast<QLabel*>(&control(w, "Label1(0)"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Pirlash软件");
    EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
    // Label1 is transparent and so does not fill its background; Label3 is not transparent and
    // does.
    EXPECT_FALSE(title->autoFillBackground()) << "transparent background";
    EXPECT_TRUE(qobject_cast<QLabel*>(&control(w, "Label3"))->autoFillBackground());

    auto* frame = qobject_cast<QGroupBox*>(&control(w, "Frame2"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "安装进度");

    EXPECT_FALSE(list(w, "Combo1").isEditable()) << "style 2: choose only";
    EXPECT_TRUE(list(w, "Combo2").isEditable()) << "style 0: editable field";
    EXPECT_EQ(entries(w, "Combo1"), (QStringList{"QuendoCSB", "QuendoEnS"}));
    EXPECT_EQ(list(w, "Combo1").currentIndex(), -1) << "no initial choice";
    EXPECT_EQ(list(w, "Combo2").currentText(), "") << "the field starts empty";

    auto* box = qobject_cast<QCheckBox*>(&control(w, "Check1(0)"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().isEmpty()) << "only the box shows";
    EXPECT_TRUE(box->isChecked());

    EXPECT_EQ(qobject_cast<QPushButton*>(&control(w, "btn_quit"))->text(), "返回主菜单");
    EXPECT_FALSE(control(w, "btn_go").isEnabled());
    // The image and the labels take no focus, so Tab skips them.
    EXPECT_EQ(control(w, "pic").focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(control(w, "Label1(0)").focusPolicy(), Qt::NoFocus);
}

TEST_F(FrontEnd, FocusStartsOnTabIndex0AndTabFollowsTheTable) {
    ui.start(u"launcher");
    QWidget* w = window();
    // btn_quit has tab index 0, so it takes the first focus although it comes late in the table.
    EXPECT_EQ(w->focusWidget(), &control(w, "btn_quit"));

    // btn_go (1) is disabled: Tab goes from btn_quit to the lists, then the box.
    state().control(u"btn_go").enabled = true;
    // refresh redraws the changed state; without it the widget stays disabled and out of the
    // chain.
    screen.refresh(ui);
    const std::vector<QWidget*> order = {&control(w, "btn_quit"), &control(w, "btn_go"),
                                         &control(w, "Combo1"), &control(w, "Combo2"),
                                         &control(w, "Check1(0)")};
    // The next of `order` along the focus chain (a list's own field counts as the list).
    const auto next_stop = [&](QWidget* from) -> QWidget* {
        // Walks the ring once; nullptr means no other stop can be reached from this one.
        for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain())
            for (QWidget* stop : order)
                if (stop != from && (next == stop || stop->isAncestorOf(next))) return stop;
        return nullptr;
    };
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(next_stop(order[i]), order[i + 1]) << order[i]->objectName().toStdString();
}

TEST_F(FrontEnd, TheUsersActsReachTheRuntimeAndTheWindowRedrawsItsState) {
    ui.start(u"launcher");
    QWidget* w = window();
    // Waits for the window to be active so the setFocus below takes effect and state().focus() can
    // follow it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    list(w, "Combo2").setFocus();
    EXPECT_EQ(state().focus(), &state().control(u"Combo2"));

    // Choosing index 1 runs Combo1's click handler: btn_go is enabled and Check1(0) is cleared,
    // and the window shows both without a refresh call.
    choose_entry(w, "Combo1", 1);
    EXPECT_EQ(state().control(u"Combo1").list_index, 1);
    EXPECT_TRUE(control(w, "btn_go").isEnabled()) << "the handler enabled it";
    EXPECT_FALSE(qobject_cast<QCheckBox*>(&control(w, "Check1(0)"))->isChecked());

    // The click toggles the box from the 0 the handler set back to 1 in the runtime's value.
    click(w, "Check1(0)");
    EXPECT_EQ(state().control(u"Check1", 0).value, 1);

    // Typing into the editable field updates the runtime's field text.
    QTest::keyClicks(list(w, "Combo2").lineEdit(), "C:\\x");
    EXPECT_EQ(state().control(u"Combo2").field, u"C:\\x");
}

TEST_F(FrontEnd, AFormClosedAndShownAgainInOneHandlerGetsAFreshWindow) {
    ui.start(u"launcher");
    QWidget* before = window();
    choose_entry(before, "Combo1", 0);
    // QPointer clears itself once the old window is deleted, which happens only when deferred
    // deletes are processed.
    QPointer<QWidget> old(before);

    click(before, "btn_go");
    QWidget* after = window();
    ASSERT_NE(after, nullptr);
    // The new window is another widget, not the old one reused.
    EXPECT_NE(after, before);
    EXPECT_FALSE(control(after, "btn_go").isEnabled()) << "loaded afresh";
    EXPECT_EQ(list(after, "Combo1").currentIndex(), -1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull()) << "the old window is gone";
}

TEST_F(FrontEnd, MessageBoxesHaveOkOnlyTheUtilitysWholeTitleACloseBoxOnlyAndAreModal) {
    const auto m = quit_box();
    // The box's title is the utility's own, not the form caption "Sample".
    EXPECT_EQ(m.title, "Quendo 安装程序");
    EXPECT_EQ(m.text, "第一行\n第二行");
    EXPECT_EQ(m.buttons, QStringList{"OK"});
    EXPECT_TRUE(m.modal);
    EXPECT_GE(m.size.width(), m.title_width) << "a small box still shows its whole title";
    // With CustomizeWindowHint the window system shows only the hints that are set: close is set,
    // minimise and maximise are not.
    EXPECT_TRUE(m.flags & Qt::CustomizeWindowHint) << "only the buttons asked for";
    EXPECT_TRUE(m.flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(m.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(ui.ended()) << "the last form closed after the box was answered";
    EXPECT_EQ(window(), nullptr);
}

// The alert event the box sends as it shows is not seen offscreen, where Qt has no
// accessibility bridge and drops every update; the interface a screen reader reads is.
TEST_F(FrontEnd, ScreenReadersMeetAMessageBoxAsAnAlertWithItsTitleAndText) {
    const auto m = quit_box();
    EXPECT_EQ(m.accessible_role, QAccessible::AlertMessage);
    EXPECT_EQ(m.accessible_name, "Quendo 安装程序");
    EXPECT_EQ(m.accessible_value, "第一行\n第二行");
}

TEST_F(FrontEnd, ALongPathInAMessageBreaksAfterABackslashNeverAtABlank) {
    ui.start(u"launcher");
    text path = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\";
    // Twelve levels of non-ASCII folder names make the path wider than half the screen, so the box
    // must wrap it.
    for (int level = 0; level < 12; ++level) path += u"第" + decimal(level) + u"层文件夹\\";
    state().farewell = text(u"     未能完全清除，以下文件夹仍然存在：") + text(line_break) + u"     " + path;
    message_answerer answers;
    click(window(), "btn_quit");

    ASSERT_EQ(answers.messages.size(), 1u);
    const QStringList lines = answers.messages[0].text.split('\n');
    ASSERT_GT(lines.size(), 2) << "the path is wider than the box allows";
    EXPECT_EQ(lines[0], "     未能完全清除，以下文件夹仍然存在：");
    // The first line of the path keeps the five-space indent and starts with the drive and the
    // first levels.
    EXPECT_TRUE(lines[1].startsWith("     C:\\Program Files\\")) << lines[1].toStdString();
    const int widest = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    QString joined;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        EXPECT_TRUE(lines[i].startsWith("     ")) << "the indent is kept";
        // Every wrapped line must end on a backslash; a line holding only a backslash would mean a
        // break just before a separator.
        EXPECT_TRUE(lines[i].endsWith("\\"));
        EXPECT_NE(lines[i].trimmed(), "\\");
        EXPECT_LE(QFontMetrics(QApplication::font()).horizontalAdvance(lines[i]), widest);
        // Dropping the five spaces and joining the lines must give back the exact path.
        joined += lines[i].mid(5);
    }
    EXPECT_EQ(joined, qt::to_qstring(path)) << "nothing lost or added but the breaks";
}

TEST_F(FrontEnd, AFormKeepsItsSizeSoOffersNoMaximiseButton) {
    ui.start(u"launcher");
    const Qt::WindowFlags flags = window()->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "else the window system adds every button";
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
}

void FrontEnd::expect_list_keys(const std::vector<list_keys_case>& cases) {
    QComboBox& box = list(window(), "Combo1");
    int clicks = 0;
    // activated stands for the list's Click event, so the count matches how many times the handler
    // ran.
    QObject::connect(&box, &QComboBox::activated, [&] { ++clicks; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        box.setFocus();
        if (c.open) box.showPopup();
        for (Qt::Key key : c.pressed) {
            // The target is chosen for each key, since Return or Escape closes the popup partway
            // through a case.
            QWidget* target = box.view()->isVisible() ? static_cast<QWidget*>(box.view()) : &box;
            QTest::keyClick(target, key);
        }
        EXPECT_EQ(state().control(u"Combo1").list_index, c.chosen);
        EXPECT_EQ(clicks, c.clicks);
        // btn_go is enabled only by the handler, so its state shows whether a choice reached the
        // runtime.
        EXPECT_EQ(control(window(), "btn_go").isEnabled(), c.chosen >= 0) << "the handler ran";
        box.hidePopup();
        // Resetting the state and refreshing makes the next case start with nothing chosen and
        // btn_go disabled.
        state().control(u"Combo1").list_index = -1;  // nothing chosen again
        state().control(u"btn_go").enabled = false;
        screen.refresh(ui);
    }
}

TEST_F(FrontEnd, ListsAnswerDownUpAndEnterAsWindowsDropDownListsDo) {
    ui.start(u"launcher");
    // Closed, each key that moves the choice counts one click: two Downs then an Up end on entry 0
    // after three clicks.
    expect_list_keys({
        {"open: Down marks the first entry, Enter chooses it", true, {Qt::Key_Down, Qt::Key_Return}, 0, 1},
        {"open: Up marks the first entry too", true, {Qt::Key_Up, Qt::Key_Return}, 0, 1},
        {"open: Down twice reaches the second", true, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 1, 1},
        {"open: Enter with nothing marked chooses nothing", true, {Qt::Key_Return}, -1, 0},
        {"open: Escape chooses nothing", true, {Qt::Key_Down, Qt::Key_Escape}, -1, 0},
        {"closed: Down chooses the first entry", false, {Qt::Key_Down}, 0, 1},
        {"closed: each Down chooses the next", false, {Qt::Key_Down, Qt::Key_Down}, 1, 2},
        {"closed: Up goes back", false, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 0, 3},
        {"closed: Enter chooses nothing", false, {Qt::Key_Return}, -1, 0},
    });
}

// Five entries, three shown at a time: a page key moves by two.
TEST_F(FrontEnd, ListsAnswerHomeEndAndThePageKeysAsWindowsDropDownListsDo) {
    ui.start(u"launcher");
    // Together with the two entries added by on_load, the list now holds five.
    for (text_view entry : {u"QuendoCTS", u"QuendoCTM", u"QuendoCTB"})
        state().control(u"Combo1").add_item(text(entry));
    screen.refresh(ui);
    // Three visible rows make a page move by two. Open, Page Down from nothing marks entry 2 and a
    // second marks 4. Closed, three Page Downs go 2, 4, then stay at 4, giving two clicks.
    list(window(), "Combo1").setMaxVisibleItems(3);
    const Qt::Key home = Qt::Key_Home, end = Qt::Key_End, page_up = Qt::Key_PageUp,
                  page_down = Qt::Key_PageDown, enter = Qt::Key_Return;
    expect_list_keys({
        {"open: Home marks the first entry", true, {home, enter}, 0, 1},
        {"open: End marks the last", true, {end, enter}, 4, 1},
        {"open: Page Down from nothing marks the page's last", true, {page_down, enter}, 2, 1},
        {"open: Page Down stops at the last", true, {page_down, page_down, page_down, enter}, 4, 1},
        {"open: Page Up goes back a page", true, {end, page_up, enter}, 2, 1},
        {"open: Home after End", true, {end, home, enter}, 0, 1},
        {"open: a marked entry is not chosen without Enter", true, {end, Qt::Key_Escape}, -1, 0},
        {"closed: Home chooses the first entry", false, {home}, 0, 1},
        {"closed: End chooses the last", false, {end}, 4, 1},
        {"closed: Page Down chooses a page on, until the last",
         false,
         {page_down, page_down, page_down},
         4,
         2},
        {"closed: Page Up goes back a page", false, {end, page_up}, 2, 2},
        {"closed: a key that moves nothing chooses nothing again", false, {home, home, page_up}, 0, 1},
    });
}

TEST_F(FrontEnd, TypingAnEntrysExactTextIntoAListsFieldChoosesNothing) {
    ui.start(u"launcher");
    QComboBox& box = list(window(), "Combo2");
    QLineEdit* field = box.lineEdit();
    field->setFocus();
    QTest::keyClicks(field, "QuendoCTM");
    QTest::keyClick(field, Qt::Key_Return);
    // Moving the focus away ends the edit; even then the exact entry text in the field does not
    // select that entry.
    list(window(), "Combo1").setFocus();  // the field loses the focus
    EXPECT_EQ(state().control(u"Combo2").list_index, -1);
    EXPECT_EQ(state().control(u"Combo2").field, u"QuendoCTM");
    EXPECT_EQ(box.currentIndex(), -1);

    field->setFocus();
    field->clear();
    QTest::keyClicks(field, "Q");
    // No completer fills in the rest of an entry from the typed "Q".
    EXPECT_EQ(field->text(), "Q") << "nothing completes the typed text";
}

TEST_F(FrontEnd, EnterPressesTheFocusedButton) {
    ui.start(u"launcher");
    message_answerer answers;
    // Return on the focused button runs its click handler as a mouse click would.
    QTest::keyClick(&control(window(), "btn_quit"), Qt::Key_Return);
    EXPECT_EQ(answers.messages.size(), 1u) << "btn_quit's handler ran";
    EXPECT_TRUE(ui.ended());
}

TEST_F(FrontEnd, TheCloseBoxClosesTheFormAndEndsTheProgram) {
    ui.start(u"launcher");
    // Closing through the window, as the close box does, goes through the runtime's own close.
    window()->close();
    EXPECT_TRUE(ui.ended());
    EXPECT_EQ(window(), nullptr);
}

TEST_F(FrontEnd, TheEventLoopEndsWithTheProgram) {
    ui.start(u"launcher");
    // The click is queued before run starts the event loop, and the answerer handles the box that
    // appears while the loop runs.
    QTimer::singleShot(0, [this] { click(window(), "btn_quit"); });
    message_answerer answers;
    EXPECT_EQ(screen.run(ui), 0);
    EXPECT_TRUE(ui.ended());
    EXPECT_EQ(screen.run(ui), 0) << "returns at once once ended";
}

// Free after a number of tries; notes the cursor shown at each.
class countdown_lock : public machine_lock {
public:
    // countdown_lock(3) fails on three tries and succeeds on the fourth; countdown_lock(0)
    // succeeds on the first.
    explicit countdown_lock(int tries) : tries_(tries) {}
    bool take_within(std::chrono::milliseconds) override {
        const QCursor* shown = QApplication::overrideCursor();
        // With no override cursor set, the arrow is recorded.
        cursors.push_back(shown ? shown->shape() : Qt::ArrowCursor);
        return tries_-- <= 0;
    }
    // take marks the lock as free at the next try.
    void take() override { tries_ = 0; }
    void release() override {}
    std::vector<Qt::CursorShape> cursors;

private:
    int tries_;
};

TEST_F(FrontEnd, WaitingForTheRunLockKeepsEventsFlowingAndShowsTheWaitCursor) {
    ui.start(u"launcher");
    bool timer_ran = false;
    QTimer::singleShot(0, [&] { timer_ran = true; });
    countdown_lock lock(3);
    // The test expects take_painting to retry while showing the wait cursor and turning the event
    // loop, so the zero-delay timer runs during the wait.
    EXPECT_TRUE(screen.take_painting(lock));
    EXPECT_TRUE(timer_ran) << "the event loop turned while waiting";
    ASSERT_GE(lock.cursors.size(), 2u);
    // The first try is recorded before any wait cursor is set; the last must show the wait cursor.
    EXPECT_EQ(lock.cursors.back(), Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is back";

    countdown_lock free_lock(0);
    EXPECT_TRUE(screen.take_painting(free_lock));
    // A lock that is free at the first try is taken in one try, with no wait cursor ever set.
    EXPECT_EQ(free_lock.cursors, std::vector<Qt::CursorShape>{Qt::ArrowCursor}) << "a free lock is no wait";
}

}  // namespace
}  // namespace quendo::testing
