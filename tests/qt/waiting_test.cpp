// Waiting for a started program through the Qt front end: its end is an event, the
// windows stay painted, the wait cursor shows, and the user's input is dropped.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QTimer>

#include "platform/qt/qt_front_end.h"
#include "platform/sandbox/process.h"
#include "tests/qt/driver.h"
#include "tests/qt/launcher.h"

namespace quendo::testing {
namespace {

namespace fs = std::filesystem;

// clang-format off
constexpr layout::control waiting_controls[] = {
    {.name = u"btn_go", .type = layout::kind::button, .caption = u"执 行", .left = 240,
     .top = 240, .width = 1815, .height = 375, .tab_index = 0},
    {.name = u"btn_quit", .type = layout::kind::button, .caption = u"返回", .left = 2280,
     .top = 240, .width = 1815, .height = 375, .tab_index = 1},
};
// clang-format on

// clang-format off
constexpr layout::form waiting_design{
    .name = u"waiting", .caption = u"waiting", .width = 4500, .height = 900,
    .controls = waiting_controls,
};
// clang-format on

// btn_go waits for the program; btn_quit shows a message.
class waiting_form : public form {
public:
    explicit waiting_form(forms& ui) : form(ui, waiting_design) {}
    // Set by the test before btn_go is clicked; btn_go dereferences it.
    std::unique_ptr<process> program;
    // Empty until a wait started by btn_go returns; it then holds the program's exit code.
    std::optional<int> exit_code;

private:
    void on_click(std::u16string_view name, int) override {
        // wait_for returns only when the program ends; the first test relies on the event loop
        // turning while it waits.
        if (name == u"btn_go") exit_code = ui.wait_for(*program);
        if (name == u"btn_quit") ui.show_message(u"返回");
    }
};

// A program that ends with code 7 once a line is written to its pipe.
class program_ending_on_demand {
public:
    // mkdtemp replaces the Xs of the pattern in place, so the pattern must be a writable buffer.
    program_ending_on_demand() {
        std::string pattern = (fs::temp_directory_path() / "quendo-wait-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        // The script blocks reading a line from the file given as its first argument, here the
        // pipe, and exits with 7 once a line arrives.
        std::ofstream(folder_ / "program") << "#!/bin/sh\nread line < \"$1\"\nexit 7\n";
        // owner_all lets the script be executed.
        fs::permissions(folder_ / "program", fs::perms::owner_all);
        ::mkfifo((folder_ / "end").c_str(), 0600);
    }
    // Removes the script, the pipe and anything else made under the folder.
    ~program_ending_on_demand() { fs::remove_all(folder_); }

    // The pipe's path is passed as the program's argument, folder_/machine as the machine folder,
    // and no value for the last parameter.
    std::unique_ptr<process> start() const {
        return sandbox::start_program(folder_ / "program", from_utf8((folder_ / "end").string()),
                                      folder_ / "machine", std::nullopt);
    }
    // Blocks until the program has its pipe open, then lets it end.
    void end() const { std::ofstream(folder_ / "end") << "end\n"; }

private:
    // Holds the script and the pipe named end.
    fs::path folder_;
};

class Waiting : public ::testing::Test {
protected:
    // The launcher shows waiting and closes itself, so waiting is opened as a later form, not as
    // the startup form.
    Waiting() {
        ui.define(u"waiting", [](forms& f) { return std::make_unique<waiting_form>(f); });
        define_launcher(ui, u"waiting");
        ui.start(u"launcher");
    }
    QWidget* window() { return screen.window_of(u"waiting"); }
    // The cast is unchecked; waiting_form is the only type defined under that name.
    waiting_form& state() { return static_cast<waiting_form&>(*ui.find(u"waiting")); }

    // Declared before ui, which holds it, so screen is built first and destroyed last.
    qt::qt_front_end screen;
    forms ui{screen};
    // Declared last, so it is destroyed first and removes its folder when each test ends.
    program_ending_on_demand program;
};

// The timer is queued before the click and fires only if wait_for turns the event loop while the
// program runs; since the timer itself ends the program, a wait that blocked the loop would never
// return.
TEST_F(Waiting, TheWaitShowsTheWaitCursorDropsInputAndEndsWithTheProgram) {
    state().program = program.start();
    message_answerer answers;
    std::optional<Qt::CursorShape> cursor_while_waiting;
    bool painted_while_waiting = false;
    QTimer::singleShot(0, [&] {
        // The override cursor is read inside the wait, because it is expected to be gone
        // afterwards.
        if (const QCursor* shown = QApplication::overrideCursor()) cursor_while_waiting = shown->shape();
        window()->repaint();
        painted_while_waiting = true;
        // A click and a Return key on btn_quit during the wait; neither is expected to reach
        // on_click.
        click(window(), "btn_quit");
        QTest::keyClick(&control(window(), "btn_quit"), Qt::Key_Return);
        // Written last, so the input above is sent while the program still waits for its line.
        program.end();
    });
    click(window(), "btn_go");

    EXPECT_EQ(state().exit_code, 7);
    EXPECT_EQ(cursor_while_waiting, Qt::WaitCursor);
    EXPECT_TRUE(painted_while_waiting) << "the event loop turned while waiting";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is back";
    // Pending events are processed, so any input kept back during the wait would be delivered now
    // and would show up as a message.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.messages.empty()) << "the click and the key were dropped, not kept";

    click(window(), "btn_quit");
    EXPECT_EQ(answers.messages.size(), 1u) << "input is taken again after the wait";
}

TEST_F(Waiting, AProgramThatHasEndedAlreadyGivesItsExitCodeAtOnce) {
    state().program = program.start();
    program.end();
    // Blocks until the script exits, so the click below meets a program that has already ended.
    state().program->wait();
    click(window(), "btn_go");
    EXPECT_EQ(state().exit_code, 7);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace quendo::testing
