/*
 * Builds a Qt window from a form's layout table and keeps it in step with the runtime's form
 * state. The constructor makes one widget per designed control, frames first so that other
 * controls can be parented into them. It then wires user acts to calls on forms, each followed by
 * after_act_, and chains the tab order. draw copies the state into the widgets under signal
 * blockers, so redrawing is never reported back as an act. controls_ is indexed like both the
 * design's controls and the state's controls, which draw and take_focus rely on.
 */
#include "platform/qt/form_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include "platform/qt/fonts.h"
#include "platform/qt/list_keys.h"
#include "platform/qt/qt_text.h"

namespace quendo::qt {

namespace {

// How tests and the screenshot tool find a control: its name, with the index of a
// control array in parentheses, as in "Command1(2)".
QString object_name(const layout::control& c) {
    QString name = to_qstring(c.name);
    // For example, Command1 with index 2 gives "Command1(2)"; with no_index it gives "Command1".
    if (c.index != layout::no_index) name += QStringLiteral("(%1)").arg(c.index);
    return name;
}

Qt::Alignment label_alignment(int alignment) {
    switch (alignment) {
        case layout::alignment::centre: return Qt::AlignHCenter | Qt::AlignTop;
        case layout::alignment::right: return Qt::AlignRight | Qt::AlignTop;
        default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

void draw_list(QComboBox& box, const control_state& state) {
    QStringList items;
    for (const auto& item : state.items) items << to_qstring(item);
    // The items are compared first, so an unchanged list is not cleared and refilled, which would
    // lose the current item and the edit text.
    bool same = box.count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) same = box.itemText(i) == items[i];
    if (!same) {
        box.clear();
        box.addItems(items);
    }
    if (box.currentIndex() != state.list_index) box.setCurrentIndex(state.list_index);
    // Only an editable box has a text field to mirror.
    if (box.isEditable() && box.currentText() != to_qstring(state.field))
        box.setEditText(to_qstring(state.field));
}

}  // namespace

form_window::form_window(forms& ui, const form& shown, double dpi, std::function<void()> after_act)
    : ui_(ui),
      form_(&shown),
      design_(&shown.design()),
      form_name_(shown.name()),
      dpi_(dpi),
      after_act_(std::move(after_act)) {
    const layout::form& design = *design_;
    setObjectName(to_qstring(design.name));
    // A form keeps its designed size: no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(to_qstring(design.caption));
    setFont(font_for(design.typeface));
    // For example, 4800 twips at 96 dpi gives 320 pixels.
    setFixedSize(pixels(design.width), pixels(design.height));
    // Frames first, as the other controls may live inside them; later siblings are
    // drawn in front, so controls placed over a frame stay visible.
    const auto& designs = design.controls;
    // Sized up front so that controls_[i] matches designs[i] and a frame pointer can be turned
    // into an index.
    controls_.resize(designs.size());
    for (std::size_t i = 0; i < designs.size(); ++i)
        if (designs[i].type == layout::kind::frame)
            controls_[i] = {make_widget(designs[i], this), &designs[i]};
    for (std::size_t i = 0; i < designs.size(); ++i) {
        if (designs[i].type == layout::kind::frame) continue;
        const layout::control* frame = layout::container_of(design, designs[i]);
        // The frame's address minus designs.data() is its index, and its widget already exists
        // from the first pass.
        QWidget* parent = frame ? controls_[static_cast<std::size_t>(frame - designs.data())].widget : this;
        controls_[i] = {make_widget(designs[i], parent), &designs[i]};
    }
    // Wired only after every widget exists.
    for (const auto& placed : controls_) wire(placed);
    chain_tab_order();
}

void form_window::place() {
    const layout::form& design = *design_;
    switch (design.position) {
        case layout::startup_position::screen_centre:
        case layout::startup_position::owner:  // no owner windows: the screen's centre
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                // frameGeometry includes the title bar, so the whole window is centred, not just
                // its client area.
                QRect frame = frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                move(frame.topLeft());
            }
            break;
        case layout::startup_position::manual: move(pixels(design.left), pixels(design.top)); break;
        // Leaves placement to the window manager.
        case layout::startup_position::windows_default: break;
    }
}

int form_window::pixels(int twips) const { return layout::pixels(twips, dpi_); }

QWidget* form_window::make_widget(const layout::control& c, QWidget* parent) {
    const QString caption = to_qstring(c.caption);
    QWidget* widget = nullptr;
    switch (c.type) {
        case layout::kind::label: {
            auto* label = new QLabel(caption, parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(label_alignment(c.alignment));
            label->setWordWrap(true);
            // A transparent label paints no background, so whatever lies behind it shows.
            label->setAutoFillBackground(!c.transparent);
            widget = label;
            break;
        }
        case layout::kind::button:
            // Graphical style without a picture looks like any button.
            widget = new QPushButton(caption, parent);
            break;
        case layout::kind::check_box:
            // The design's box is only as wide as its square: the caption never shows.
            widget = new QCheckBox(parent);
            widget->setAccessibleName(caption);
            break;
        case layout::kind::combo_box: {
            auto* box = new QComboBox(parent);
            if (c.style == layout::style::dropdown_combo) {
                box->setEditable(true);
                // Text typed into the field is never added to the list as an item.
                box->setInsertPolicy(QComboBox::NoInsert);
            }
            answer_keys_as_windows(*box);
            widget = box;
            break;
        }
        case layout::kind::frame: widget = new QGroupBox(caption, parent); break;
        case layout::kind::image:
            // An image area with no picture draws nothing.
            widget = new QWidget(parent);
            break;
    }
    widget->setObjectName(object_name(c));
    widget->setFont(font_for(c.typeface, design_->typeface));
    widget->setGeometry(pixels(c.left), pixels(c.top), pixels(c.width), pixels(c.height));
    // Labels, frames and images never take focus. A focus-taking control with no tab index takes
    // it only by click; the rest take it by Tab and by click.
    if (!layout::takes_focus(c.type))
        widget->setFocusPolicy(Qt::NoFocus);
    else if (!layout::in_tab_order(c))
        widget->setFocusPolicy(Qt::ClickFocus);
    else
        widget->setFocusPolicy(Qt::StrongFocus);
    return widget;
}

void form_window::wire(const placed_control& placed) {
    const text name(placed.design->name);
    const int index = placed.design->index;
    switch (placed.design->type) {
        case layout::kind::button:
            connect(static_cast<QPushButton*>(placed.widget), &QPushButton::clicked, this,
                    [this, name, index] {
                        ui_.click(form_name_, name, index);
                        after_act_();
                    });
            break;
        case layout::kind::check_box:
            connect(static_cast<QCheckBox*>(placed.widget), &QCheckBox::clicked, this, [this, name, index] {
                ui_.toggle(form_name_, name, index);
                after_act_();
            });
            break;
        case layout::kind::combo_box: {
            auto* box = static_cast<QComboBox*>(placed.widget);
            // activated fires only when the user chooses, not on setCurrentIndex, so draw_list
            // does not trigger it.
            connect(box, &QComboBox::activated, this, [this, name](int item) {
                ui_.choose(form_name_, name, item);
                after_act_();
            });
            if (box->isEditable())
                connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, name](const QString& typed) {
                    ui_.type_text(form_name_, name, from_qstring(typed));
                    after_act_();
                });
            break;
        }
        case layout::kind::label:
        case layout::kind::frame:
        case layout::kind::image: break;
    }
}

void form_window::chain_tab_order() {
    std::vector<const placed_control*> order;
    for (const auto& placed : controls_)
        if (layout::in_tab_order(*placed.design)) order.push_back(&placed);
    // A stable sort keeps controls with equal tab indices in design order.
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        return a->design->tab_index < b->design->tab_index;
    });
    // Each control is chained to the next, so Tab follows ascending tab_index.
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1]->widget, order[i]->widget);
}

void form_window::draw(const form& state) {
    const auto& states = state.controls();
    // Stops at the shorter of the two lists.
    for (std::size_t i = 0; i < controls_.size() && i < states.size(); ++i) {
        QWidget* widget = controls_[i].widget;
        const control_state& s = states[i];
        // This blocks only the widget's own signals; a combo box's line edit is a separate object
        // and needs its own blocker.
        const QSignalBlocker quiet(widget);  // drawing is not the user's act
        widget->setEnabled(s.enabled);
        switch (controls_[i].design->type) {
            case layout::kind::check_box: {
                auto* box = static_cast<QCheckBox*>(widget);
                // Set only on a change, to avoid needless updates.
                if (box->isChecked() != (s.value != 0)) box->setChecked(s.value != 0);
                break;
            }
            case layout::kind::combo_box: {
                auto* box = static_cast<QComboBox*>(widget);
                const QSignalBlocker quiet_field(box->lineEdit());
                draw_list(*box, s);
                break;
            }
            case layout::kind::label:
            case layout::kind::button:
            case layout::kind::frame:
            case layout::kind::image: break;
        }
    }
}

void form_window::take_focus(const form& state) {
    const control_state* focus = state.focus();
    if (!focus) return;
    const auto& states = state.controls();
    // The focused state is found by its address, and the widget at the same index takes the focus.
    for (std::size_t i = 0; i < states.size() && i < controls_.size(); ++i)
        if (&states[i] == focus) controls_[i].widget->setFocus(Qt::OtherFocusReason);
}

void form_window::report_focus(QWidget* now) {
    for (const auto& placed : controls_)
        if (placed.widget == now || placed.widget->isAncestorOf(now)) {
            ui_.move_focus(form_name_, placed.design->name, placed.design->index);
            return;
        }
}

void form_window::keyPressEvent(QKeyEvent* event) {
    // As on Windows, Enter presses the focused button (Qt leaves it to dialogs).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on anything other than a button, and every other key, gets the default handling.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); enter && button) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void form_window::closeEvent(QCloseEvent* event) {
    // The runtime decides: it closes the form, and the next drawing removes this window.
    event->ignore();
    ui_.close_box(form_name_);
    after_act_();
}

}  // namespace quendo::qt
