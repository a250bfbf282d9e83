/*
 * Maps design fonts to Qt fonts. A Chinese face or charset uses one installed Chinese family,
 * looked up once; any other face keeps its name, and a missing size takes the default font's
 * points.
 */
#include "platform/qt/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "platform/qt/qt_text.h"

namespace quendo::qt {

namespace {

bool is_chinese(const layout::font& f) {
    return f.charset == layout::chinese_charset || f.face == u"宋体" || f.face == u"黑体";
}

}  // namespace

QString chinese_family() {
    // Computed on the first call and cached; empty when no installed family writes Simplified
    // Chinese.
    static const QString family = [] {
        const QString preferred = QStringLiteral("WenQuanYi Micro Hei");
        if (QFontDatabase::hasFamily(preferred)) return preferred;
        const QStringList writing = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        return writing.isEmpty() ? QString() : writing.front();
    }();
    return family;
}

QFont font_for(const layout::font& own, const layout::font& inherited) {
    const layout::font& f = layout::font_in_effect(own, inherited);
    QFont font(is_chinese(f) ? chinese_family() : to_qstring(f.face));
    // A design with 0 points gets default_font's 9.
    font.setPointSizeF(f.points > 0 ? f.points : layout::default_font.points);
    return font;
}

}  // namespace quendo::qt
