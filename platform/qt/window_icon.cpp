#include "platform/qt/window_icon.h"

#include <QImage>
#include <QPixmap>

#include "icon_art.h"

namespace quendo::qt {

QIcon window_icon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        const auto pixels = icon::draw(size);
        QImage image(size, size, QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                image.setPixel(x, y, pixels[static_cast<std::size_t>(y) * size + x]);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace quendo::qt
