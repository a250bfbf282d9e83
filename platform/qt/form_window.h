// One open form on screen: a top-level window built from the form's design, its
// controls drawn from the runtime's state, and the user's acts passed back to the
// runtime. Knows no form by name: any layout table renders.
#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "platform/forms.h"

namespace quendo::qt {

class form_window : public QWidget {
public:
    // `after_act` runs after every act passed to the runtime, to redraw from its state.
    form_window(forms& ui, const form& shown, double dpi, std::function<void()> after_act);

    // The form object this window shows; a form closed and opened again is a new object.
    const form* shown() const { return form_; }
    // Moves the shown window where its design puts it, title bar and border included.
    void place();
    // Draws the controls' state: enabled, ticked, list entries, choice, text field.
    void draw(const form& state);
    // Puts the keyboard focus where the runtime has it.
    void take_focus(const form& state);
    // Tells the runtime that the focus moved to `now` when it is one of this window's controls.
    void report_focus(QWidget* now);

private:
    struct placed_control {
        QWidget* widget;
        const layout::control* design;
    };

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QWidget* make_widget(const layout::control& c, QWidget* parent);
    void wire(const placed_control& placed);
    void chain_tab_order();
    int pixels(int twips) const;

    forms& ui_;
    const form* form_;  // the form may be gone before its window: read only while it is open
    const layout::form* design_;
    text form_name_;
    double dpi_;
    std::function<void()> after_act_;
    std::vector<placed_control> controls_;  // in the order of the form's controls
};

}  // namespace quendo::qt
