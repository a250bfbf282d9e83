/*
 * Runs every Load, user act and after-paint step as a handler, one at a time. run_handler marks
 * the runtime busy and turns a program_end or any error into the end of the program. It then
 * destroys the forms closed meanwhile, refreshes the front end and asks it for one paint callback,
 * from which queued after-paint steps run, or else from takes_act before the next user act. User
 * acts are ignored while busy or ended, and they reach only visible forms and enabled controls.
 */
#include "platform/forms.h"

#include <algorithm>
#include <stdexcept>

namespace quendo {

namespace {

bool takes_focus(const control_state& c) { return c.enabled && layout::in_tab_order(c.design()); }

// The lowest tab_index wins; on a tie the earlier control stays, since only a strictly lower index
// replaces it. Null when no control can take the focus.
const control_state* first_in_tab_order(const std::vector<control_state>& controls) {
    const control_state* first = nullptr;
    for (const auto& c : controls)
        if (takes_focus(c) && (!first || c.design().tab_index < first->design().tab_index)) first = &c;
    return first;
}

// Busy while a handler runs, and not a moment longer, however the handler ends.
class busy_while_running {
public:
    explicit busy_while_running(bool& busy) : busy_(busy) { busy_ = true; }
    ~busy_while_running() { busy_ = false; }
    busy_while_running(const busy_while_running&) = delete;
    busy_while_running& operator=(const busy_while_running&) = delete;

private:
    bool& busy_;
};

}  // namespace

form::form(forms& runtime, const layout::form& design) : ui(runtime), design_(&design) {
    controls_.reserve(design.controls.size());
    for (const auto& c : design.controls) controls_.emplace_back(c);
}

control_state& form::control(std::u16string_view name, int index) {
    for (auto& c : controls_)
        if (c.design().name == name && c.design().index == index) return c;
    // A miss throws std::logic_error, which run_handler's catch-all turns into an internal_error
    // failure that ends the program.
    throw std::logic_error("form " + to_utf8(design_->name) + " has no control " + to_utf8(name) + "(" +
                           std::to_string(index) + ")");
}

void forms::define(std::u16string_view name, factory make) {
    factories_.emplace_back(text(name), std::move(make));
}

template <class Handler>
void forms::run_handler(Handler&& handler) {
    {
        // The guard lives only in this inner block, so busy_ is false again before when_painted is
        // asked below; a front end that calls back at once would otherwise find accepts_input
        // false and run nothing.
        const busy_while_running guard(busy_);
        try {
            handler();
        } catch (const program_end&) {
            end_now();
        } catch (const run_time_error& e) {
            fail(e);
        } catch (...) {
            // A fault of the program itself ends it as a run-time error does.
            fail(run_time_error(error_number::internal_error));
        }
    }
    // Forms closed during the handler are destroyed only now, after it returned, so a handler that
    // closes its own form never runs on a freed object.
    closed_.clear();
    // Closing the last open form ends the program.
    if (open_.empty()) ended_ = true;
    screen_.refresh(*this);
    // paint_awaited_ keeps at most one callback outstanding; steps queued while it waits are all
    // drained by that one callback.
    if (!after_paint_.empty() && !ended_ && !paint_awaited_) {
        paint_awaited_ = true;
        screen_.when_painted([this] {
            paint_awaited_ = false;
            run_after_paint();
        });
    }
}

void forms::run_after_paint() {
    while (!after_paint_.empty() && accepts_input()) {
        // Each step leaves the queue before it runs, so a step that queues more, or ends the
        // program and so clears the queue, leaves the queue consistent.
        const auto step = std::move(after_paint_.front());
        after_paint_.erase(after_paint_.begin());
        run_handler(step);
    }
}

bool forms::takes_act() {
    run_after_paint();
    return accepts_input();
}

void forms::fail(const run_time_error& e) {
    screen_.refresh(*this);
    screen_.show_message(run_time_error_message(e));
    // What the administrator can do goes to the log beside the message, not into the box.
    if (!e.advice().empty()) screen_.note(u"run-time error " + decimal(e.number()), e.advice());
    end_now();
}

void forms::end_now() {
    // Moved to closed_ rather than destroyed, since end_now can run inside a handler of one of
    // these forms.
    for (auto& f : open_) closed_.push_back(std::move(f));
    open_.clear();
    after_paint_.clear();
    ended_ = true;
}

void forms::start(std::u16string_view startup_form) {
    run_handler([&] { load(startup_form); });
}

form* forms::find(std::u16string_view name) {
    for (auto& f : open_)
        if (f->name() == name) return f.get();
    return nullptr;
}

std::vector<form*> forms::open_forms() const {
    std::vector<form*> result;
    for (const auto& f : open_) result.push_back(f.get());
    return result;
}

form& forms::load(std::u16string_view name) {
    if (form* open = find(name)) return *open;
    const auto maker = std::find_if(factories_.begin(), factories_.end(),
                                    [&](const auto& entry) { return entry.first == name; });
    if (maker == factories_.end()) throw std::logic_error("no form named " + to_utf8(name));
    open_.push_back(maker->second(*this));
    form& created = *open_.back();
    // on_load runs once the form is in open_, so a Load handler that shows or finds its own form
    // gets this object.
    created.on_load();
    return created;
}

form& forms::show(std::u16string_view name) {
    form& shown = load(name);
    if (!shown.visible_) {
        shown.visible_ = true;
        // Focus is set only when a hidden form is shown; showing a visible one again keeps the
        // focus the user moved.
        shown.focus_ = first_in_tab_order(shown.controls_);
    }
    return shown;
}

void forms::close(std::u16string_view name) {
    const auto it =
        std::find_if(open_.begin(), open_.end(), [&](const auto& f) { return f->name() == name; });
    if (it == open_.end()) return;
    (*it)->visible_ = false;
    closed_.push_back(std::move(*it));
    open_.erase(it);
}

void forms::end_program() { throw program_end{}; }

void forms::show_message(const text& message) {
    screen_.refresh(*this);
    screen_.show_message(message);
}

int forms::wait_for(process& program) {
    screen_.refresh(*this);
    return screen_.wait_painting(program);
}

void forms::take(machine_lock& lock) {
    screen_.refresh(*this);
    // When the front end gives up, end_program throws out of the calling handler.
    if (!screen_.take_painting(lock)) end_program();
}

void forms::after_paint(std::function<void()> step) { after_paint_.push_back(std::move(step)); }

form* forms::visible_form(std::u16string_view name) {
    form* f = find(name);
    return f && f->visible() ? f : nullptr;
}

void forms::click(std::u16string_view form_name, std::u16string_view control, int index) {
    if (!takes_act()) return;
    form* f = visible_form(form_name);
    if (!f || !f->control(control, index).enabled) return;
    run_handler([&] { f->on_click(control, index); });
}

void forms::choose(std::u16string_view form_name, std::u16string_view control, int item) {
    if (!takes_act()) return;
    form* f = visible_form(form_name);
    if (!f) return;
    control_state& list = f->control(control);
    // A disabled list or an out-of-range item is ignored; otherwise list_index and field are set
    // before the form's click handler runs, which gets no index.
    if (!list.enabled || item < 0 || static_cast<std::size_t>(item) >= list.items.size()) return;
    list.list_index = item;
    list.field = list.items[static_cast<std::size_t>(item)];
    run_handler([&] { f->on_click(control, layout::no_index); });
}

void forms::type_text(std::u16string_view form_name, std::u16string_view control, text typed) {
    if (!takes_act()) return;
    if (form* f = visible_form(form_name)) {
        control_state& field = f->control(control);
        // Only a dropdown combo takes typed text; list_index keeps its value.
        if (field.enabled && field.design().style == layout::style::dropdown_combo)
            field.field = std::move(typed);
    }
}

void forms::toggle(std::u16string_view form_name, std::u16string_view control, int index) {
    if (!takes_act()) return;
    if (form* f = visible_form(form_name)) {
        control_state& box = f->control(control, index);
        if (box.enabled) box.value = box.value ? 0 : 1;
    }
}

void forms::move_focus(std::u16string_view form_name, std::u16string_view control, int index) {
    if (!takes_act()) return;
    if (form* f = visible_form(form_name)) {
        const control_state& target = f->control(control, index);
        if (takes_focus(target)) f->focus_ = &target;
    }
}

void forms::close_box(std::u16string_view form_name) {
    if (!takes_act() || !visible_form(form_name)) return;
    run_handler([&] { close(form_name); });
}

}  // namespace quendo
