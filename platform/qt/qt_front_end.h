// The Qt front end of the forms runtime: one top-level window per visible open form,
// message boxes, and waiting on a command with the windows painted.
#pragma once

#include <vector>

#include <QMetaObject>

#include "platform/forms.h"

class QWidget;

namespace quendo::qt {

class form_window;

// The title of every message box.
inline constexpr text_view message_title = u"Quendo 安装程序";

class qt_front_end : public front_end {
public:
    // Needs the QApplication; sets the utility's icon and the Chinese default font on it.
    qt_front_end();
    ~qt_front_end() override;
    qt_front_end(const qt_front_end&) = delete;
    qt_front_end& operator=(const qt_front_end&) = delete;

    void refresh(forms& ui) override;
    void show_message(const text& message) override;
    int wait_painting(process& program) override;
    bool take_painting(machine_lock& lock) override;

    // Runs the event loop until the program ends; returns at once when it has ended.
    int run(forms& ui);

    // The window of a visible open form, nullptr when there is none.
    QWidget* window_of(text_view form_name) const;

private:
    void remove(form_window* window);

    std::vector<form_window*> windows_;  // in the order the forms were opened
    QMetaObject::Connection focus_watch_;
    bool running_ = false;
};

}  // namespace quendo::qt
