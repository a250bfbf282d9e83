/*
 * Acts only while it lives: construction shows the wait cursor and filters input out of the whole
 * application, and destruction undoes both.
 */
#include "platform/qt/busy_feedback.h"

#include <QApplication>
#include <QCursor>

namespace quendo::qt {

busy_feedback::busy_feedback() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    qApp->installEventFilter(this);
}

busy_feedback::~busy_feedback() {
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

// Returning true swallows each input event, so it is dropped rather than queued.
bool busy_feedback::eventFilter(QObject*, QEvent* event) { return event->isInputEvent(); }

}  // namespace quendo::qt
