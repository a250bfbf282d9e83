#include "platform/qt/qt_front_end.h"

#include <algorithm>
#include <chrono>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include "platform/qt/fonts.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_icon.h"

namespace quendo::qt {

namespace {

// How long one wait for a command or the lock lasts before the windows are painted again: short
// enough that the end of the command is seen at once.
constexpr std::chrono::milliseconds paint_interval{5};

double screen_dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

QString plain_lines(const text& message) {
    QString lines = to_qstring(message);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines;
}

}  // namespace

qt_front_end::qt_front_end() {
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setWindowIcon(window_icon());
    QApplication::setFont(font_for({}));
    // Windows come and go between handlers; only the runtime ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    focus_watch_ = QObject::connect(qApp, &QApplication::focusChanged,
                                    [this](QWidget*, QWidget* now) {
                                        if (!now) return;
                                        for (form_window* w : windows_) w->report_focus(now);
                                    });
}

qt_front_end::~qt_front_end() {
    QObject::disconnect(focus_watch_);
    for (form_window* w : windows_) delete w;
}

void qt_front_end::refresh(forms& ui) {
    std::vector<form*> visible;
    for (form* f : ui.open_forms())
        if (f->visible()) visible.push_back(f);

    // New windows first, so that the screen is never without one between two forms.
    std::vector<form_window*> opened;
    for (form* f : visible) {
        const auto it = std::find_if(windows_.begin(), windows_.end(),
                                     [f](const form_window* w) { return w->shown() == f; });
        if (it != windows_.end()) {
            (*it)->draw(*f);
            continue;
        }
        auto* window = new form_window(ui, *f, screen_dpi(), [this, &ui] { refresh(ui); });
        window->draw(*f);
        windows_.push_back(window);
        opened.push_back(window);
    }
    std::vector<form_window*> gone;
    for (form_window* w : windows_)
        if (std::none_of(visible.begin(), visible.end(), [w](const form* f) { return w->shown() == f; }))
            gone.push_back(w);
    for (form_window* w : gone) remove(w);
    for (form_window* w : opened) {
        w->show();
        w->place();
        w->activateWindow();
        w->take_focus(*w->shown());
    }

    if (ui.ended() && running_) QCoreApplication::exit(0);
}

void qt_front_end::remove(form_window* window) {
    std::erase(windows_, window);
    window->hide();
    // It may be the window whose button is being handled right now.
    window->deleteLater();
}

void qt_front_end::show_message(const text& message) {
    QWidget* owner = windows_.empty() ? nullptr : windows_.back();
    QMessageBox box(QMessageBox::NoIcon, to_qstring(message_title), plain_lines(message),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

int qt_front_end::wait_painting(process& program) {
    for (;;) {
        if (const auto exit_code = program.wait_for(paint_interval)) return *exit_code;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

bool qt_front_end::take_painting(machine_lock& lock) {
    while (!lock.take_within(paint_interval))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

int qt_front_end::run(forms& ui) {
    if (ui.ended()) return 0;
    running_ = true;
    const int code = QApplication::exec();
    running_ = false;
    return code;
}

QWidget* qt_front_end::window_of(text_view form_name) const {
    for (form_window* w : windows_)
        if (w->objectName() == to_qstring(form_name)) return w;
    return nullptr;
}

}  // namespace quendo::qt
