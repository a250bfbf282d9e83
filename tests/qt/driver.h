// Driving the real widgets the way a user does: pressing buttons, picking list
// entries, ticking boxes, and answering message boxes as they open.
#pragma once

#include <vector>

#include <QAccessible>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

class QComboBox;
class QWidget;

namespace quendo::testing {

// Presses OK on every message box soon after it opens, and keeps what it showed.
class message_answerer {
public:
    struct shown {
        QString title, text;
        QStringList buttons;
        bool modal;
        Qt::WindowFlags flags;
        QSize size;
        int title_width;  // what the title bar needs for the whole title
        // As screen readers meet it.
        QAccessible::Role accessible_role;
        QString accessible_name, accessible_value;
    };

    message_answerer();
    std::vector<shown> messages;

private:
    QTimer poll_;
};

// The control of a window by its name ("btn_quit", "Command1(2)"); throws when absent.
QWidget& control(QWidget* window, const QString& name);
QComboBox& list(QWidget* window, const QString& name);

// A left click on the control, as the mouse gives it.
void click(QWidget* window, const QString& name);
// Opens the list and picks entry `item` with the keyboard.
void choose_entry(QWidget* window, const QString& name, int item);
QStringList entries(QWidget* window, const QString& name);

}  // namespace quendo::testing
