// A bare Qt window of the main menu's size, up to its first paint: the reference.
#include <QWidget>

#include "bench/first_paint.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    exit_after_first_paint stop(application);
    QWidget window;
    window.resize(378, 227);
    window.show();
    return QApplication::exec();
}
