// Ends the process right after the first top-level window has been painted, so that a
// start can be timed from exec to the first picture on screen. Given a window's object
// name, the process ends with 0 only when that window is the one painted, and with 1
// when another is (a message box in its place), so that a start that went wrong is
// never timed as one that showed what it should.
#pragma once

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

class exit_after_first_paint : public QObject {
public:
    explicit exit_after_first_paint(QApplication& app, QString window = {}) : window_(std::move(window)) {
        app.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(target);
        if (event->type() == QEvent::Paint && widget && widget->isWindow()) {
            const int status = window_.isEmpty() || widget->objectName() == window_ ? 0 : 1;
            QTimer::singleShot(0, [status] { ::_exit(status); });  // once this paint is done
        }
        return false;
    }

private:
    QString window_;
};
