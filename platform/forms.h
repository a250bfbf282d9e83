// The forms runtime: the open forms, every control's state, and the one-at-a-time
// running of Load and event handlers. Front ends only draw this state and pass the
// user's clicks back; tests drive the same runtime headless.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/layout.h"
#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

class forms;

class control_state {
public:
    explicit control_state(const layout::control& design) : design_(&design) {}
    const layout::control& design() const { return *design_; }

    bool enabled = true;
    int value = 0;            // check box: 1 ticked, 0 clear
    std::vector<text> items;  // list entries, numbered from 0 in the order added
    int list_index = -1;      // the chosen entry, -1 for none
    text field;               // the text field of a combo box

    void add_item(text item) { items.push_back(std::move(item)); }

private:
    const layout::control* design_;
};

class form {
public:
    form(forms& ui, const layout::form& design);
    virtual ~form() = default;
    form(const form&) = delete;
    form& operator=(const form&) = delete;

    const layout::form& design() const { return *design_; }
    std::u16string_view name() const { return design_->name; }
    bool visible() const { return visible_; }

    // A control by name and control-array index; a name the design lacks is a
    // programming error (std::logic_error), not a run-time error.
    control_state& control(std::u16string_view name, int index = layout::no_index);
    const std::vector<control_state>& controls() const { return controls_; }
    // The control that has the focus: the first enabled one in tab order when the form
    // was shown, or the one the user moved it to.
    const control_state* focus() const { return focus_; }

protected:
    forms& ui;

private:
    friend class forms;
    virtual void on_load() {}
    virtual void on_click(std::u16string_view control, int index) {
        (void)control;
        (void)index;
    }

    const layout::form* design_;
    std::vector<control_state> controls_;
    const control_state* focus_ = nullptr;
    bool visible_ = false;
};

// The title of every message box the utility shows.
inline constexpr text_view message_title = u"Quendo 安装程序";

// What a front end does for the runtime.
class front_end {
public:
    virtual ~front_end() = default;
    // The state of the forms changed: draw it.
    virtual void refresh(forms& ui) = 0;
    // A modal box with the text, OK only, no icon, the utility's title.
    virtual void show_message(const text& message) = 0;
    // Waits for the program to end, the windows kept painted and no input handled.
    virtual int wait_painting(process& program) = 0;
    // Takes the lock, waiting as `wait_painting` does. A front end that bounds its wait
    // gives back false when it gave up; then the lock is not held.
    virtual bool take_painting(machine_lock& lock) = 0;
    // A line of the run's log: what a run tells beside its message (the files a failed
    // copy left out, say). The unattended mode's front end logs it; the windows keep no
    // log, and show nothing of it.
    virtual void note(text_view step, text_view outcome) {
        (void)step;
        (void)outcome;
    }
    // Calls `painted` once the visible forms are on screen, from the event loop; a front
    // end without a screen calls it at once.
    virtual void when_painted(std::function<void()> painted) = 0;
};

class forms {
public:
    using factory = std::function<std::unique_ptr<form>(forms&)>;

    explicit forms(front_end& screen) : screen_(screen) {}
    void define(std::u16string_view name, factory make);

    // Program start: the startup form is created and its Load handler runs.
    void start(std::u16string_view startup_form);

    // Operations for handlers.
    form& show(std::u16string_view name);  // load when not open, then make visible
    form& load(std::u16string_view name);  // create and run Load; nothing when open
    void close(std::u16string_view name);  // the object lives on until the handler returns
    [[noreturn]] void end_program();       // stops at once: no later statement runs
    void show_message(const text& message);
    void note(text_view step, text_view outcome) { screen_.note(step, outcome); }
    int wait_for(process& program);
    // Takes the lock through the front end. When the front end gives up the wait, the
    // program ends as by end_program: the handler does nothing more.
    void take(machine_lock& lock);
    // Work the user need not wait for to see the windows: `step` runs as a handler of its
    // own once the front end has painted the forms this handler shows, or before the
    // user's next act when that comes first.
    void after_paint(std::function<void()> step);

    // The user's acts, from front ends and tests. Ignored while a handler runs and
    // after the program has ended.
    void click(std::u16string_view form, std::u16string_view control, int index = layout::no_index);
    void choose(std::u16string_view form, std::u16string_view control, int item);
    void type_text(std::u16string_view form, std::u16string_view control, text typed);
    void toggle(std::u16string_view form, std::u16string_view control, int index);
    void move_focus(std::u16string_view form, std::u16string_view control, int index);
    void close_box(std::u16string_view form);

    bool ended() const { return ended_; }
    form* find(std::u16string_view name);
    // The open forms, in the order they were opened.
    std::vector<form*> open_forms() const;

private:
    struct program_end {};
    template <class Handler>
    void run_handler(Handler&& handler);
    bool accepts_input() const { return !busy_ && !ended_; }
    // Whether a user's act is taken now, once the work promised after the paint is done.
    bool takes_act();
    void run_after_paint();
    form* visible_form(std::u16string_view name);
    // Shows the run-time error's message and ends the program.
    void fail(const run_time_error& e);
    void end_now();

    front_end& screen_;
    std::vector<std::pair<text, factory>> factories_;
    std::vector<std::unique_ptr<form>> open_;
    std::vector<std::unique_ptr<form>> closed_;  // kept alive until the handler returns
    std::vector<std::function<void()>> after_paint_;
    bool paint_awaited_ = false;
    bool busy_ = false;
    bool ended_ = false;
};

}  // namespace quendo
