// The utility's message box: its text broken only where wrap_message breaks it, one OK
// button, no icon, and a title bar with a close box only, wide enough for the whole title.
// Screen readers meet it as an alert with its title and text, announced when it shows.
#pragma once

#include <QDialog>

#include "platform/text.h"

class QLabel;

namespace quendo::qt {

class message_box : public QDialog {
public:
    // Application-modal over `owner` (may be nullptr).
    message_box(text_view title, const text& message, QWidget* owner);
    // The text as shown, one line per "\n".
    QString shown_text() const;
    // The width the title bar needs for the whole title, its icon and its close box.
    int title_width() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* label_;
};

}  // namespace quendo::qt
