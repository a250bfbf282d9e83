#include "platform/qt/qt_front_end.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/qt/busy_feedback.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form_window.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_icon.h"

namespace quendo::qt {

namespace {

// How long one try for the run lock lasts before the windows are painted again: short
// enough that the lock is seen free at once.
constexpr std::chrono::milliseconds lock_try{5};

double screen_dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

// Calls a function from the event loop once the window it watches has been painted, so
// that it runs after that picture has reached the screen.
class first_paint_watch : public QObject {
public:
    first_paint_watch(QWidget& window, QObject& context, std::function<void()> then)
        : QObject(&window), context_(context), then_(std::move(then)) {
        window.installEventFilter(this);
        window.update();  // a window painted before paints again
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == parent() && then_) {
            QTimer::singleShot(0, &context_, std::exchange(then_, nullptr));
            deleteLater();
        }
        return false;
    }

private:
    QObject& context_;
    std::function<void()> then_;
};

}  // namespace

qt_front_end::qt_front_end() {
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setWindowIcon(window_icon());
    QApplication::setFont(font_for({}));
    // Windows come and go between handlers; only the runtime ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    focus_watch_ = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* now) {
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
    message_box box(message_title, message, owner);
    box.exec();
}

int qt_front_end::wait_painting(process& program) {
    if (const auto exit_code = program.wait_for(std::chrono::milliseconds::zero())) return *exit_code;
    const auto handle = program.native_wait_handle();
    if (!handle) return program.wait();  // nothing to watch: no painting meanwhile
    const busy_feedback busy;
    QEventLoop loop;
    QSocketNotifier ended(static_cast<qintptr>(*handle), QSocketNotifier::Read);
    QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    loop.exec();
    return program.wait();
}

bool qt_front_end::take_painting(machine_lock& lock) {
    if (lock.take_within(std::chrono::milliseconds::zero())) return true;
    const busy_feedback busy;
    while (!lock.take_within(lock_try)) QCoreApplication::processEvents();
    return true;
}

void qt_front_end::when_painted(std::function<void()> painted) {
    if (windows_.empty())
        QTimer::singleShot(0, &paint_context_, std::move(painted));
    else
        new first_paint_watch(*windows_.back(), paint_context_, std::move(painted));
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
