// The Qt front end of the forms runtime: one top-level window per visible open form,
// message boxes, and waiting on a command with the windows painted.
//
// What of a layout it draws:
//  [X] forms: caption, client size, start-up position (owner: the screen's centre), font
//  [X] labels: caption, alignment, transparency; long captions wrap
//  [X] buttons, check boxes (the box only: the designed width hides the caption)
//  [X] combo boxes: drop-down list, or with an editable field
//  [X] frames and the controls they contain; frames behind the controls over them
//  [X] fonts: size; the Chinese faces drawn in an installed Chinese family
//  [X] tab order and the keyboard focus; Enter presses the focused button
//  [ ] graphical style: such buttons look like any other, having no picture
//  [ ] pictures: image areas draw nothing
//  [ ] mask_colour
#pragma once

#include <functional>
#include <vector>

#include <QMetaObject>
#include <QObject>

#include "platform/forms.h"

class QWidget;

namespace quendo::qt {

class form_window;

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
    // After the first paint of the newest window has reached the screen.
    void when_painted(std::function<void()> painted) override;

    // Runs the event loop until the program ends; returns at once when it has ended.
    int run(forms& ui);

    // The window of a visible open form, nullptr when there is none.
    QWidget* window_of(text_view form_name) const;

private:
    void remove(form_window* window);

    std::vector<form_window*> windows_;  // in the order the forms were opened
    // What waits for a paint is called in its context, so never after the front end is gone.
    QObject paint_context_;
    QMetaObject::Connection focus_watch_;
    bool running_ = false;
};

}  // namespace quendo::qt
