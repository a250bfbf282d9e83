// qt_screenshots OUTPUT_FOLDER: renders the utility's three screens with the real
// front end, offscreen, on a fresh sandbox machine in a temporary folder: the main
// menu, the install form after an installation, the uninstall form listing two
// installed editions. Each window is drawn with its title bar as the style draws it.
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <filesystem>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyleOptionTitleBar>
#include <qdrawutil.h>

#include "tests/qt/driver.h"
#include "tests/qt/utility_on_temporary_machine.h"

namespace {

using namespace quendo::testing;

// The client area under a title bar with the window's caption and icon, and the
// window's open list drawn over it.
QImage framed(QWidget* window, QWidget* popup = nullptr) {
    QStyle* style = window->style();
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.text = window->windowTitle();
    bar.icon = window->windowIcon();
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    bar.titleBarState = Qt::WindowActive;
    bar.state |= QStyle::State_Active;
    bar.subControls = QStyle::SC_All;
    const int border = 3;
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window);
    bar.rect = QRect(border, border, window->width(), title);

    QImage image(window->width() + 2 * border, window->height() + title + 2 * border,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(window->palette().color(QPalette::Window));
    QPainter painter(&image);
    qDrawWinPanel(&painter, image.rect(), window->palette(), false);
    style->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter, window);
    const QPoint client(border, border + title);
    painter.drawPixmap(client, window->grab());
    if (popup)
        painter.drawPixmap(client + popup->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint()),
                           popup->grab());
    return image;
}

bool save(const QImage& image, const std::filesystem::path& file) {
    if (image.save(QString::fromStdString(file.string()))) return true;
    std::fprintf(stderr, "qt_screenshots: cannot write %s\n", file.c_str());
    return false;
}

// Installs the edition whose entry starts with `code`.
void install(utility_on_temporary_machine& u, const QString& code) {
    QWidget* form = u.screen.window_of(u"install");
    const QStringList listed = entries(form, "Combo1");
    const auto entry = std::find_if(listed.begin(), listed.end(),
                                    [&](const QString& e) { return e.startsWith(code + " "); });
    if (entry == listed.end()) throw std::runtime_error(code.toStdString() + " is not listed");
    choose_entry(form, "Combo1", static_cast<int>(entry - listed.begin()));
    click(form, "btn_go");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qt_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    // Absolute: the utility runs in the distribution folder.
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::filesystem::create_directories(out);

    utility_on_temporary_machine u(QUENDO_DIST_FOLDER);
    message_answerer answers;
    u.start();
    bool saved = save(framed(u.screen.window_of(u"Main")), out / "main-menu.png");

    click(u.screen.window_of(u"Main"), "Command1(0)");
    install(u, "QuendoEnM");
    install(u, "QuendoCSS");  // the form shows this finished run
    saved &= save(framed(u.screen.window_of(u"install")), out / "install-finished.png");

    click(u.screen.window_of(u"install"), "btn_quit");
    click(u.screen.window_of(u"Main"), "Command1(1)");
    QWidget* uninstall = u.screen.window_of(u"uninstall");
    QComboBox& editions = list(uninstall, "Combo1");
    editions.showPopup();
    saved &= save(framed(uninstall, editions.view()->window()), out / "uninstall-two-editions.png");
    editions.hidePopup();
    return saved ? 0 : 1;
}
