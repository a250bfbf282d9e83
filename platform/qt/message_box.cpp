#include "platform/qt/message_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/message_lines.h"
#include "platform/qt/qt_text.h"

namespace quendo::qt {

namespace {

// A line may take half the screen's width before it breaks, as is usual for message boxes.
int widest_line() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() / 2 : 400;
}

QString lines_for_qt(const text& message) {
    QString lines = to_qstring(message);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines;
}

// The box as screen readers meet it, as they meet a Windows message box: an alert named
// by its title, its text as its value.
class alert_interface : public QAccessibleWidget {
public:
    explicit alert_interface(message_box& box)
        : QAccessibleWidget(&box, QAccessible::AlertMessage), box_(box) {}
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? box_.shown_text() : QAccessibleWidget::text(kind);
    }

private:
    message_box& box_;
};

QAccessibleInterface* interface_for(const QString&, QObject* object) {
    auto* box = dynamic_cast<message_box*>(object);
    return box ? new alert_interface(*box) : nullptr;
}

}  // namespace

message_box::message_box(text_view title, const text& message, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      label_(new QLabel(this)) {
    setWindowTitle(to_qstring(title));
    setWindowModality(Qt::ApplicationModal);

    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(false);  // the breaks are wrap_message's alone
    const QFontMetrics metrics(label_->font());
    label_->setText(lines_for_qt(wrap_message(message, widest_line(), [&](text_view line) {
        return metrics.horizontalAdvance(to_qstring(line));
    })));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(buttons);
    layout->addStrut(title_width());
    layout->setSizeConstraint(QLayout::SetFixedSize);

    [[maybe_unused]] static const bool factory_installed = (QAccessible::installFactory(interface_for), true);
    setAccessibleDescription(label_->text());
}

void message_box::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Screen readers read an alert out as it appears.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

QString message_box::shown_text() const { return label_->text(); }

int message_box::title_width() const {
    // The window manager draws the title in its own font; the system's title font is
    // the best guess. The icon, the close box and the margins take about three lines' height.
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    return metrics.horizontalAdvance(windowTitle()) + 3 * metrics.height();
}

}  // namespace quendo::qt
