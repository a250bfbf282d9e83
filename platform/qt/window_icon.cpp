#include "platform/qt/window_icon.h"

#include <optional>

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "icon_art.h"

namespace quendo::qt {

namespace {

constexpr int drawn_sizes[] = {16, 24, 32, 48, 64};

QIcon drawn_icon() {
    QIcon icon;
    for (const int size : drawn_sizes) {
        const auto pixels = icon::draw(size);
        QImage image(size, size, QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                image.setPixel(x, y, pixels[static_cast<std::size_t>(y) * size + x]);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The icon drawn the first time a picture of it is asked for, not at start: drawing
// every size costs milliseconds, and a window system without title bars never asks.
class icon_on_demand : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return drawn().pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return drawn().actualSize(size, mode, state);
    }
    // Known without drawing: the sizes drawn_icon adds, all in the normal mode.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const int size : drawn_sizes) sizes << QSize(size, size);
        return sizes;
    }
    QIconEngine* clone() const override { return new icon_on_demand(*this); }

private:
    const QIcon& drawn() {
        if (!drawn_) drawn_ = drawn_icon();
        return *drawn_;
    }

    std::optional<QIcon> drawn_;
};

}  // namespace

QIcon window_icon() { return QIcon(new icon_on_demand); }

}  // namespace quendo::qt
