// The utility's own forms on the Qt front end, over the recording fake: the main menu
// as its table gives it, run-time errors in the message box, real glyphs everywhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>

#include "app/application.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_front_end.h"
#include "tests/fake/recording_platform.h"
#include "tests/qt/driver.h"

namespace quendo::testing {
namespace {

// The utility's forms over the recording fake rather than a sandbox machine. ui is declared after
// screen, so it is bound to a built front end, and define_forms runs in the body, after every
// member exists.
struct utility_on_screen {
    recording_platform os;
    qt::qt_front_end screen;
    forms ui{screen};
    common shared;

    utility_on_screen() { define_forms(ui, os, shared); }
    void start() { ui.start(startup_form_name); }
};

// Converts a design size in twips to pixels at the primary screen's logical DPI, so the expected
// sizes follow the screen the test runs on rather than fixed pixel counts.
int px(int twips) { return layout::pixels(twips, QGuiApplication::primaryScreen()->logicalDotsPerInch()); }

// The startup form leaves no window of its own. Main is sized from its design, and focus lands on
// Command1(0) even though Command1(2) is the button checked for geometry and caption.
TEST(UtilityScreens, TheMainMenuOpensCentredWithTheInstallButtonFocused) {
    utility_on_screen u;
    u.start();
    QWidget* menu = u.screen.window_of(u"Main");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(u.screen.window_of(u"start"), nullptr) << "start is never drawn";
    EXPECT_EQ(menu->windowTitle(), "Form1");
    EXPECT_EQ(menu->size(), QSize(px(5670), px(3405)));
    EXPECT_EQ(control(menu, "Command1(2)").geometry(), QRect(px(1560), px(2640), px(2535), px(375)));
    // The caption keeps its inner run of spaces and its trailing space exactly as the table gives
    // them.
    EXPECT_EQ(qobject_cast<QPushButton*>(&control(menu, "Command1(2)"))->text(), "退       出 ");
    EXPECT_EQ(menu->focusWidget(), &control(menu, "Command1(0)"));
}

TEST(UtilityScreens, TheInstallFormOpensWithBtnQuitFocusedAndItsTableGeometry) {
    utility_on_screen u;
    u.start();
    click(u.screen.window_of(u"Main"), "Command1(0)");
    QWidget* install = u.screen.window_of(u"install");
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install->focusWidget(), &control(install, "btn_quit"));
    EXPECT_EQ(install->size(), QSize(px(5655), px(5490)));
    EXPECT_EQ(control(install, "Combo1").geometry(), QRect(px(600), px(1800), px(4455), px(330)));
    EXPECT_EQ(control(install, "Check1(1)").geometry(), QRect(px(840), px(3360), px(255), px(255)));
    QWidget& label = control(install, "Label6");
    // Label6 sits inside Frame2, so the geometry checked next is relative to the frame, not to the
    // form.
    EXPECT_EQ(label.parentWidget(), &control(install, "Frame2"));
    EXPECT_EQ(label.geometry(), QRect(px(720), px(1320), px(1935), px(375)));
    EXPECT_FALSE(control(install, "btn_go").isEnabled());
}

TEST(UtilityScreens, MenuButtonsOpenTheWorkingFormsAndExitEnds) {
    utility_on_screen u;
    u.start();
    click(u.screen.window_of(u"Main"), "Command1(0)");
    // Opening install closes Main, so only one window is left.
    EXPECT_EQ(u.screen.window_of(u"Main"), nullptr);
    ASSERT_NE(u.screen.window_of(u"install"), nullptr);
    EXPECT_EQ(u.screen.window_of(u"install")->windowTitle(), "Install");

    // The window is closed as its close box would close it, not through btn_quit, while no other
    // window is open.
    u.screen.window_of(u"install")->close();
    EXPECT_TRUE(u.ui.ended()) << "the close box of the last window ends the utility";

    // A fresh utility, since the first one has ended.
    utility_on_screen again;
    again.start();
    click(again.screen.window_of(u"Main"), "Command1(2)");
    EXPECT_TRUE(again.ui.ended());
    EXPECT_EQ(again.screen.window_of(u"Main"), nullptr);
}

TEST(UtilityScreens, ARunTimeErrorShowsInTheMessageBoxAndEndsTheUtility) {
    utility_on_screen u;
    // The fake is set to fail path_exists with code 53, which the start reaches before Main is
    // shown.
    u.os.fail(u"path_exists", 53);
    // Made before start, so it is in place when the message box comes up during the start.
    message_answerer answers;
    u.start();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].title, "Quendo 安装程序");
    EXPECT_TRUE(answers.messages[0].text.startsWith("实时错误 '53':\n\n"))
        << answers.messages[0].text.toStdString();
    EXPECT_TRUE(u.ui.ended());
    EXPECT_EQ(u.screen.window_of(u"Main"), nullptr);
}

// Every character of `caption` has a glyph in the font the widget draws it with, and
// that font is the installed Chinese font, not a fallback.
void expect_real_glyphs(const QString& caption, const QFont& font, const QString& where) {
    // Each failure below names the widget and the whole caption, so a missing glyph can be traced
    // to its control.
    SCOPED_TRACE(where.toStdString() + ": " + caption.toStdString());
    // QFontInfo gives the family the font actually resolved to, not the family that was requested.
    EXPECT_EQ(QFontInfo(font).family().toStdString(), "WenQuanYi Micro Hei");
    // The font itself, without the fallbacks that QFontMetrics would consult.
    const QRawFont own = QRawFont::fromFont(font);
    // toUcs4 checks a character outside the basic plane as one code point rather than as two
    // surrogates.
    for (const char32_t c : caption.toUcs4())
        if (c != U' ') {
            EXPECT_TRUE(own.supportsCharacter(c)) << "U+" << std::hex << unsigned(c);
        }
}

void expect_real_glyphs_in(QWidget* window) {
    ASSERT_NE(window, nullptr);
    // The title has no widget of its own, so it is checked against the application font.
    expect_real_glyphs(window->windowTitle(), QApplication::font(), "title");
    for (auto* label : window->findChildren<QLabel*>())
        expect_real_glyphs(label->text(), label->font(), label->objectName());
    for (auto* button : window->findChildren<QPushButton*>())
        expect_real_glyphs(button->text(), button->font(), button->objectName());
    for (auto* frame : window->findChildren<QGroupBox*>())
        expect_real_glyphs(frame->title(), frame->font(), frame->objectName());
    // Every entry of each list is checked, not only the selected one, so the open list shows no
    // boxes either.
    for (auto* box : window->findChildren<QComboBox*>())
        for (const QString& entry : entries(window, box->objectName()))
            expect_real_glyphs(entry, box->font(), box->objectName());
}

// The installed family is checked first, so a missing font fails once and plainly instead of in
// every caption.
TEST(UtilityScreens, NoCaptionFallsBackToEmptyBoxes) {
    EXPECT_EQ(qt::chinese_family().toStdString(), "WenQuanYi Micro Hei");
    utility_on_screen u;
    // The message box title is checked from its constant, without raising a message box.
    expect_real_glyphs(QString::fromStdU16String(text(message_title)), QApplication::font(), "message box");

    for (const char16_t* code : {u"QuendoCSB", u"QuendoCSM", u"QuendoCSS", u"QuendoCTB", u"QuendoCTM",
                                 u"QuendoCTS", u"QuendoEnB", u"QuendoEnM", u"QuendoEnS"})
        u.os.folders.insert(code);  // every package present: every edition caption listed
    // Each of the three forms is then visited through the menu; btn_quit on install returns to
    // Main, from which uninstall is opened.
    u.start();
    expect_real_glyphs_in(u.screen.window_of(u"Main"));
    click(u.screen.window_of(u"Main"), "Command1(0)");
    expect_real_glyphs_in(u.screen.window_of(u"install"));
    click(u.screen.window_of(u"install"), "btn_quit");
    click(u.screen.window_of(u"Main"), "Command1(1)");
    expect_real_glyphs_in(u.screen.window_of(u"uninstall"));
}

}  // namespace
}  // namespace quendo::testing
