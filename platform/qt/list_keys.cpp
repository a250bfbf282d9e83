#include "platform/qt/list_keys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace quendo::qt {

namespace {

// The entry that Home, End, Page Up or Page Down leads to from `from` (-1: none) in a
// list of `count` entries showing `page` at a time; -1 for any other key. A page key
// moves by one entry less than a page, so that the entry it leaves stays in sight.
int entry_after_key(int key, int from, int count, int page) {
    const int step = std::max(page - 1, 1);
    switch (key) {
        case Qt::Key_Home: return 0;
        case Qt::Key_End: return count - 1;
        case Qt::Key_PageDown: return std::min(from < 0 ? step : from + step, count - 1);
        case Qt::Key_PageUp: return std::max(from - step, 0);
        default: return -1;
    }
}

// An editable list's Home and End move in its field, open or closed, as in Windows.
bool moves_in_field(const QComboBox& list, int key) {
    return list.lineEdit() && (key == Qt::Key_Home || key == Qt::Key_End);
}

// Watches the keys of an open list before the list's own handling.
class open_list_keys : public QObject {
public:
    explicit open_list_keys(QComboBox& list) : QObject(&list), list_(list) {}

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || list_.count() == 0) return false;
        QAbstractItemView* view = list_.view();
        const bool marked = view->selectionModel()->hasSelection();
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Home, End and the page keys mark an entry; Enter chooses it.
        if (const int to = entry_after_key(key, marked ? view->currentIndex().row() : -1, list_.count(),
                                           list_.maxVisibleItems());
            to >= 0 && !moves_in_field(list_, key)) {
            mark(to);
            return true;
        }
        if (marked) return false;
        switch (key) {
            case Qt::Key_Down:
            case Qt::Key_Up:
                // Qt frames the first entry without marking it, so its Down would skip it.
                mark(0);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: list_.hidePopup(); return true;
            default: return false;
        }
    }

    void mark(int entry) {
        list_.view()->setCurrentIndex(
            list_.model()->index(entry, list_.modelColumn(), list_.rootModelIndex()));
    }

    QComboBox& list_;
};

// Watches the keys of a closed list: each key that moves the choice chooses, once.
// Qt takes Page Up and Page Down for Up and Down.
class closed_list_keys : public QObject {
public:
    explicit closed_list_keys(QComboBox& list) : QObject(&list), list_(list) {}

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || list_.count() == 0 || list_.view()->isVisible())
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int to = entry_after_key(key, list_.currentIndex(), list_.count(), list_.maxVisibleItems());
        if (to < 0 || moves_in_field(list_, key)) return false;
        if (to != list_.currentIndex()) {
            list_.setCurrentIndex(to);
            emit list_.activated(to);
        }
        return true;
    }

    QComboBox& list_;
};

}  // namespace

void answer_keys_as_windows(QComboBox& list) {
    QAbstractItemView* view = list.view();  // makes the popup and its own key handling first
    view->installEventFilter(new open_list_keys(list));
    list.installEventFilter(new closed_list_keys(list));
    if (QLineEdit* field = list.lineEdit()) {
        list.setCompleter(nullptr);
        // Qt picks the entry that matches the field when editing finishes (Enter, focus lost).
        QObject::disconnect(field, SIGNAL(editingFinished()), &list, nullptr);
        QObject::disconnect(field, SIGNAL(returnPressed()), &list, nullptr);
    }
}

}  // namespace quendo::qt
