// What the windows show while the utility waits for a started program or for another
// run: the platform's wait cursor, and the user's keys and clicks dropped (not kept
// for later), as the Win32 front end does.
#pragma once

#include <QObject>

namespace quendo::qt {

class busy_feedback : public QObject {
public:
    busy_feedback();
    ~busy_feedback() override;
    busy_feedback(const busy_feedback&) = delete;
    busy_feedback& operator=(const busy_feedback&) = delete;

private:
    bool eventFilter(QObject* target, QEvent* event) override;
};

}  // namespace quendo::qt
