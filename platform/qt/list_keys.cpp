#include "platform/qt/list_keys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace quendo::qt {

namespace {

// Watches the keys of an open list before the list's own handling.
class open_list_keys : public QObject {
public:
    explicit open_list_keys(QComboBox& list) : QObject(&list), list_(list) {}

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        QAbstractItemView* view = list_.view();
        if (view->selectionModel()->hasSelection() || list_.count() == 0) return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Down:
            case Qt::Key_Up:
                // Qt frames the first entry without marking it, so its Down would skip it.
                view->setCurrentIndex(view->model()->index(0, list_.modelColumn(), list_.rootModelIndex()));
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                list_.hidePopup();
                return true;
            default:
                return false;
        }
    }

    QComboBox& list_;
};

}  // namespace

void answer_keys_as_windows(QComboBox& list) {
    QAbstractItemView* view = list.view();  // makes the popup and its own key handling first
    view->installEventFilter(new open_list_keys(list));
    if (QLineEdit* field = list.lineEdit()) {
        list.setCompleter(nullptr);
        // Qt picks the entry that matches the field when editing finishes (Enter, focus lost).
        QObject::disconnect(field, SIGNAL(editingFinished()), &list, nullptr);
        QObject::disconnect(field, SIGNAL(returnPressed()), &list, nullptr);
    }
}

}  // namespace quendo::qt
