// A failure while a window's message is handled never leaves the window procedure
// (the 32-bit unwinder cannot pass user32's frames): the front end raises it again in
// its message loop, and the program's box says it in its own words.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/forms.h"
#include "platform/win32_front_end/front_end.h"

namespace quendo::win32 {
namespace {

// clang-format off
constexpr layout::control failing_controls[] = {
    {.name = u"btn_go", .type = layout::kind::button, .caption = u"下一步", .left = 120,
     .top = 120, .width = 1200, .height = 375, .tab_index = 0},
};
// clang-format on
// clang-format off
constexpr layout::form failing_design{.name = u"failing", .caption = u"failing form",
                                      .width = 3000, .height = 1500, .controls = failing_controls};
// clang-format on

// Its button fails; the forms runtime shows that as a run-time error, and the box for it
// is refused by the system, as a window can be: a failure with no run-time error that
// leaves the runtime and reaches the window procedure.
struct failing_form : form {
    explicit failing_form(forms& ui) : form(ui, failing_design) {}
    void on_load() override { ui.show(u"failing"); }
    void on_click(std::u16string_view, int) override { throw std::runtime_error("按钮失败"); }
};

struct refused_box_front_end : windows_front_end {
    using windows_front_end::windows_front_end;
    void show_message(const text&) override { throw std::runtime_error("窗体无法创建"); }
};

class FrontEndFailures : public ::testing::Test {
protected:
    refused_box_front_end screen{GetModuleHandleW(nullptr), nullptr};
    forms ui{screen};
    HWND form_window = nullptr;
    HWND button = nullptr;

    void SetUp() override {
        ui.define(u"failing", [](forms& f) { return std::make_unique<failing_form>(f); });
        ui.start(u"failing");
        form_window = FindWindowW(quendo::win32::form_window_class, L"failing form");
        ASSERT_NE(form_window, nullptr);
        button = FindWindowExW(form_window, nullptr, L"BUTTON", nullptr);
        ASSERT_NE(button, nullptr);
    }
    WPARAM click() const { return MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED); }

    void expect_raised_by_the_loop() {
        try {
            screen.run(ui);
            ADD_FAILURE() << "the loop ended without the failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "窗体无法创建");
        }
    }
};

TEST_F(FrontEndFailures, TheWindowProcedureCatchesAndTheLoopRaisesAgain) {
    // Sent: the procedure runs inside user32's SendMessageW, which must return normally.
    EXPECT_NO_THROW(SendMessageW(form_window, WM_COMMAND, click(), reinterpret_cast<LPARAM>(button)));
    expect_raised_by_the_loop();
}

TEST_F(FrontEndFailures, APostedClickFailsOutOfDispatchIntoTheLoop) {
    PostMessageW(form_window, WM_COMMAND, click(), reinterpret_cast<LPARAM>(button));
    expect_raised_by_the_loop();
}

TEST(CannotGoOnMessage, SaysItInChineseWithTheReasonFromUtf8) {
    EXPECT_EQ(cannot_go_on_message(std::runtime_error("无法创建窗体 install")),
              u"Quendo 安装程序无法继续：无法创建窗体 install");
}

}  // namespace
}  // namespace quendo::win32
