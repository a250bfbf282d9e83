// Ends the process right after the first top-level window has been painted, so that a
// start can be timed from exec to the first picture on screen.
#pragma once

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

class exit_after_first_paint : public QObject {
public:
    explicit exit_after_first_paint(QApplication& app) { app.installEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(target);
        if (event->type() == QEvent::Paint && widget && widget->isWindow())
            QTimer::singleShot(0, [] { ::_exit(0); });  // once this paint is done
        return false;
    }
};
