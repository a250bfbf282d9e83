/*
 * Drives the Qt widgets in tests as a user would. message_answerer polls every 10 ms for an active
 * modal message box and records its title, text, button captions, modality, flags, size and
 * accessibility details. It then clicks the box's single button, or rejects a box with more
 * buttons. The free functions find a window's child by object name and act on it with simulated
 * mouse and keyboard events.
 */
#include "tests/qt/driver.h"

#include <stdexcept>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "platform/qt/message_box.h"

namespace quendo::testing {

message_answerer::message_answerer() {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
        // dynamic_cast gives null for any modal widget that is not the front end's message box. A
        // box not yet visible is left for a later tick.
        auto* box = dynamic_cast<qt::message_box*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        const auto buttons = box->findChildren<QPushButton*>();
        QStringList captions;
        for (const QPushButton* b : buttons) captions << b->text();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        messages.push_back({box->windowTitle(), box->shown_text(), captions, box->isModal(),
                            box->windowFlags(), box->size(), box->title_width(), accessible->role(),
                            accessible->text(QAccessible::Name), accessible->text(QAccessible::Value)});
        // Clicking the single button runs the box's own button path; a box with any other number
        // of buttons is rejected instead.
        if (buttons.size() == 1)
            buttons.front()->click();
        else
            box->reject();
    });
    poll_.start();
}

QWidget& control(QWidget* window, const QString& name) {
    if (!window) throw std::runtime_error("no window to find " + name.toStdString() + " in");
    auto* found = window->findChild<QWidget*>(name);
    if (!found) throw std::runtime_error("no control " + name.toStdString());
    return *found;
}

QComboBox& list(QWidget* window, const QString& name) {
    auto* box = qobject_cast<QComboBox*>(&control(window, name));
    if (!box) throw std::runtime_error(name.toStdString() + " is no list");
    return *box;
}

void click(QWidget* window, const QString& name) {
    QWidget& target = control(window, name);
    // The click lands at the centre of the control's own rectangle.
    QTest::mouseClick(&target, Qt::LeftButton, {}, target.rect().center());
}

void choose_entry(QWidget* window, const QString& name, int item) {
    QComboBox& box = list(window, name);
    // The popup is opened first so that Return reaches its view and picks the current index the
    // way the keyboard would.
    box.showPopup();
    QAbstractItemView* view = box.view();
    view->setCurrentIndex(view->model()->index(item, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

QStringList entries(QWidget* window, const QString& name) {
    QComboBox& box = list(window, name);
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

}  // namespace quendo::testing
