/*
 * Tests the forms frame through a headless screen: starting, loading, showing and closing forms,
 * passing clicks and typed text to handlers, focus order, and the run lock a handler may wait for.
 * probe_form keeps static counters and a trace of handler steps, and the fixture clears them in
 * SetUp, so each test reads what its own run did even after the form object is gone. Its on_click
 * picks a different outcome for each control name and index, so one form covers a
 * closing-and-reloading handler, a run-time error, a logic_error and a wait for the lock. The last
 * tests cover continue_on_error and layout::container_of directly.
 */
#include <gtest/gtest.h>

#include "tests/fake/recording_platform.h"

namespace quendo {
namespace {

using testing::headless_screen;

// clang-format off
constexpr layout::control probe_controls[] = {
    {.name = u"btn_go", .type = layout::kind::button, .caption = u"go", .tab_index = 1,
     .style = layout::style::standard},
    {.name = u"btn_quit", .type = layout::kind::button, .caption = u"quit", .tab_index = 0},
    {.name = u"Check1", .index = 0, .type = layout::kind::check_box, .tab_index = 2},
    {.name = u"Check1", .index = 1, .type = layout::kind::check_box, .tab_index = 3},
};
// clang-format on
constexpr layout::form probe_design{.name = u"probe", .caption = u"probe", .controls = probe_controls};

// A form whose handlers do what a test asks of them.
struct probe_form : form {
    // Each construction is one load, so the count tells how many instances the frame built,
    // including after a close and reload.
    explicit probe_form(forms& ui) : form(ui, probe_design) { ++loads; }
    static inline int loads = 0;
    // Static so it can be read after the form is destroyed; the FormsLock tests have no fixture
    // and clear it themselves.
    static inline std::vector<std::string> trace;
    // A lock that is always free; whether ui.take succeeds is decided by the screen, as the
    // FormsLock tests show.
    struct free_lock : machine_lock {
        bool take_within(std::chrono::milliseconds) override { return true; }
        void take() override {}
        void release() override {}
    } lock;
    void on_load() override { trace.push_back("load"); }
    void on_click(std::u16string_view control, int index) override {
        if (control == u"Check1" && index == 0) {  // wait for the run lock
            trace.push_back("waiting");
            // When the screen's take_painting returns false the handler never reaches "taken" and
            // the program ends; when it returns true the handler goes on.
            ui.take(lock);
            trace.push_back("taken");
        } else if (control == u"Check1" && index == 1) {  // a fault of the program
            trace.push_back("faulty");
            // Not a run-time error: the frame reports it as error 51 and ends the program.
            throw std::logic_error("no such control");
        } else if (control == u"btn_go") {  // close itself, then load and show itself again
            ui.close(u"probe");
            // Taken after the close: the test expects this reference to stay usable and the tick
            // to land on the closed instance, not on the one loaded next.
            control_state& still_valid = this->control(u"Check1", 0);
            still_valid.value = 1;
            ui.load(u"probe");
            ui.show(u"probe");
            trace.push_back("reloaded");
        } else {  // fail half way
            trace.push_back("before");
            // Throws the run-time error for path_not_found, which the frame shows as error 76;
            // "before" stays the last trace entry.
            raise(error_number::path_not_found);
        }
    }
};

// A startup form that leaves `step` until after the paint and shows the probe instead.
constexpr layout::form deferring_design{.name = u"deferring", .caption = u"deferring"};
// Its on_load queues `step` for after the paint, shows the probe and closes itself, so the probe's
// load is traced before any paint.
struct deferring_form : form {
    deferring_form(forms& ui, std::function<void()> step)
        : form(ui, deferring_design), step_(std::move(step)) {}
    void on_load() override {
        // Queued before the close, so the work outlives the form that queued it.
        ui.after_paint(step_);
        ui.show(u"probe");
        ui.close(u"deferring");
    }
    std::function<void()> step_;
};

// Every test gets a new screen and forms object; only the probe is defined here, and other forms
// are defined in the test that needs them.
struct Forms : ::testing::Test {
    headless_screen screen;
    forms ui{screen};
    void SetUp() override {
        probe_form::loads = 0;
        probe_form::trace.clear();
        // Each load calls this factory, so every load builds a new probe_form.
        ui.define(u"probe", [](forms& f) { return std::make_unique<probe_form>(f); });
    }
};

// start and btn_go each load the probe once, giving loads == 2 and "load" twice before "reloaded".
TEST_F(Forms, HandlerMayCloseItsOwnFormAndShowItAfresh) {
    ui.start(u"probe");
    ui.show(u"probe");
    ui.click(u"probe", u"btn_go");
    EXPECT_FALSE(ui.ended());
    ASSERT_EQ(ui.open_forms().size(), 1u);
    EXPECT_EQ(probe_form::loads, 2);
    EXPECT_EQ(probe_form::trace, (std::vector<std::string>{"load", "load", "reloaded"}));
    // The new form starts afresh: the tick went to the closed one.
    EXPECT_EQ(ui.find(u"probe")->control(u"Check1", 0).value, 0);
}

// btn_quit matches no other branch, so it reaches the raise in the final else.
TEST_F(Forms, FailureEscapingAHandlerShowsItsMessageAndEndsTheProgram) {
    ui.start(u"probe");
    ui.show(u"probe");
    ui.click(u"probe", u"btn_quit");
    EXPECT_EQ(probe_form::trace.back(), "before");
    ASSERT_EQ(screen.messages.size(), 1u);
    // The number in the message is the one the raised path_not_found error carries.
    EXPECT_EQ(screen.messages[0], u"实时错误 '76':\r\n\r\n路径未找到");
    EXPECT_TRUE(ui.ended());
    EXPECT_TRUE(ui.open_forms().empty());
}

// With paints_on_request the screen paints only when the test calls screen.paint(), so the queued
// step stays waiting until then.
TEST_F(Forms, WorkAfterThePaintIsAHandlerOfItsOwnWhoseFailureEndsTheProgram) {
    screen.paints_on_request = true;
    ui.define(u"deferring", [](forms& f) {
        return std::make_unique<deferring_form>(f, [] {
            probe_form::trace.push_back("after the paint");
            raise(error_number::path_not_found);
        });
    });
    ui.start(u"deferring");
    // Only the probe's load has happened; the deferred step has not run and the program has not
    // ended.
    EXPECT_EQ(probe_form::trace, std::vector<std::string>{"load"});
    EXPECT_FALSE(ui.ended());

    screen.paint();
    // The step runs as a handler of its own: its failure is shown and ends the program like one
    // escaping a click.
    EXPECT_EQ(probe_form::trace, (std::vector<std::string>{"load", "after the paint"}));
    EXPECT_EQ(screen.messages, std::vector<text>{u"实时错误 '76':\r\n\r\n路径未找到"});
    EXPECT_TRUE(ui.ended());
    EXPECT_TRUE(ui.open_forms().empty());
}

// Check1 index 1 throws std::logic_error, which is reported as error 51.
TEST_F(Forms, AnUnexpectedExceptionIsAnInternalRunTimeErrorThatEndsTheProgram) {
    ui.start(u"probe");
    ui.show(u"probe");
    ui.click(u"probe", u"Check1", 1);
    EXPECT_EQ(probe_form::trace.back(), "faulty");
    EXPECT_EQ(screen.messages, std::vector<text>{u"实时错误 '51':\r\n\r\n内部错误"});
    EXPECT_TRUE(ui.ended());
}

// Three kinds of ignored clicks in turn: on a form loaded but hidden, on a disabled button, and
// after the close box ended the program.
TEST_F(Forms, DisabledButtonsHiddenFormsAndEndedProgramsTakeNoClicks) {
    ui.start(u"probe");  // loaded, not shown
    ui.click(u"probe", u"btn_go");
    EXPECT_EQ(probe_form::loads, 1);
    ui.show(u"probe");
    ui.find(u"probe")->control(u"btn_go").enabled = false;
    ui.click(u"probe", u"btn_go");
    EXPECT_EQ(probe_form::loads, 1);
    ui.close_box(u"probe");
    EXPECT_TRUE(ui.ended());
    ui.click(u"probe", u"btn_quit");
    // Only the first "load" is in the trace, so none of the three clicks reached on_click.
    EXPECT_EQ(probe_form::trace.size(), 1u);
}

// A standard button has the number of an editable combo box's style, not its kind.
TEST_F(Forms, OnlyAComboBoxWithAnEditableFieldTakesTypedText) {
    ui.start(u"probe");
    ui.show(u"probe");
    // btn_go has the standard style, and typing into it leaves its field empty.
    ui.type_text(u"probe", u"btn_go", u"typed");
    EXPECT_EQ(ui.find(u"probe")->control(u"btn_go").field, u"");
}

// btn_quit has tab index 0 and btn_go tab index 1, so focus goes to btn_quit; once it is disabled
// on the reloaded form, focus goes to btn_go.
TEST_F(Forms, FocusStartsOnTheFirstEnabledControlInTabOrder) {
    ui.start(u"probe");
    form& f = ui.show(u"probe");
    EXPECT_EQ(f.focus()->design().name, u"btn_quit");
    ui.close(u"probe");
    form& again = ui.load(u"probe");
    again.control(u"btn_quit").enabled = false;
    ui.show(u"probe");
    EXPECT_EQ(again.focus()->design().name, u"btn_go");
}

// A front end whose wait for the run lock gives up, as a headless one with a time
// limit does.
struct giving_up_screen : headless_screen {
    // Always gives up the wait, as a headless front end whose time limit runs out does.
    bool take_painting(machine_lock&) override { return false; }
};

// A front end through which the user clicks while a handler waits for the run lock.
struct clicking_while_waiting : headless_screen {
    forms* ui = nullptr;
    // While the handler waits, this sends a click and a toggle; the test expects both to be
    // dropped, because the handler is still running.
    bool take_painting(machine_lock&) override {
        ui->click(u"probe", u"btn_quit");
        ui->toggle(u"probe", u"Check1", 1);
        return true;
    }
};

// The trace lacks "before" and Check1 index 1 keeps value 0, so neither act made during the wait
// was handled.
TEST(FormsLock, AHandlerRunsAloneTheUsersActsDuringItAreIgnored) {
    clicking_while_waiting screen;
    forms ui{screen};
    screen.ui = &ui;
    probe_form::trace.clear();
    ui.define(u"probe", [](forms& f) { return std::make_unique<probe_form>(f); });
    ui.start(u"probe");
    ui.show(u"probe");
    ui.click(u"probe", u"Check1", 0);
    EXPECT_EQ(probe_form::trace, (std::vector<std::string>{"load", "waiting", "taken"}));
    EXPECT_EQ(ui.find(u"probe")->control(u"Check1", 1).value, 0);
    // Once it has returned, the next act is handled.
    ui.click(u"probe", u"btn_quit");
    EXPECT_EQ(probe_form::trace.back(), "before");
}

// Giving up ends the program with no message, and the handler stops before "taken".
TEST(FormsLock, AWaitTheFrontEndGivesUpEndsTheProgramAndTheHandlerDoesNoMore) {
    giving_up_screen screen;
    forms ui{screen};
    probe_form::trace.clear();
    ui.define(u"probe", [](forms& f) { return std::make_unique<probe_form>(f); });
    ui.start(u"probe");
    ui.show(u"probe");
    ui.click(u"probe", u"Check1", 0);
    EXPECT_EQ(probe_form::trace, (std::vector<std::string>{"load", "waiting"}));
    EXPECT_TRUE(ui.ended());
    EXPECT_TRUE(screen.messages.empty());
}

// A run-time error from raise is swallowed and execution goes on; any other exception passes
// through continue_on_error.
TEST(ContinueOnError, SwallowsOnlyTheStepsRunTimeError) {
    int after = 0;
    continue_on_error([] { raise(error_number::file_not_found); });
    ++after;
    EXPECT_EQ(after, 1);
    EXPECT_THROW(continue_on_error([] { throw std::logic_error("not a run-time error"); }), std::logic_error);
}

// Both front ends place a control by the one frame its design names.
TEST(Layout, AControlLiesInTheFrameItNamesNotInAControlArrayOfThatName) {
    using layout::kind;
    // Two controls are named Frame1: controls[0] is element 0 of a Frame1 array and controls[1]
    // has no index; Label3 names a frame that does not exist and Label2 names none.
    static constexpr layout::control controls[] = {
        {.name = u"Frame1", .index = 0, .type = kind::frame},
        {.name = u"Frame1", .type = kind::frame, .left = 480},
        {.name = u"Label1", .type = kind::label, .container = u"Frame1"},
        {.name = u"Label2", .type = kind::label},
        {.name = u"Label3", .type = kind::label, .container = u"Frame9"},
    };
    static constexpr layout::form design{.name = u"f", .controls = controls};
    // The label's container is the Frame1 without an index, not element 0 of the array; a missing
    // name or no name gives nullptr.
    EXPECT_EQ(layout::container_of(design, controls[2]), &controls[1]);
    EXPECT_EQ(layout::container_of(design, controls[3]), nullptr);
    EXPECT_EQ(layout::container_of(design, controls[4]), nullptr);
}

}  // namespace
}  // namespace quendo
