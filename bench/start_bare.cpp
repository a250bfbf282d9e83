// A bare Qt window of the main menu's size, up to its first paint: the reference.
// Given a text, the window shows it in a label: the same window with the font database
// and a Chinese font loaded, as every window with Chinese text needs.
#include <QLabel>
#include <QWidget>

#include "bench/first_paint.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    exit_after_first_paint stop(application);
    QWidget window;
    window.resize(378, 227);
    if (argc > 1) new QLabel(QString::fromUtf8(argv[1]), &window);
    window.show();
    return QApplication::exec();
}
