#include "platform/qt/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "platform/qt/qt_text.h"

namespace quendo::qt {

namespace {

constexpr int chinese_charset = 134;
constexpr layout::font chinese_default{u"宋体", 9, chinese_charset};

bool is_chinese(const layout::font& f) {
    return f.charset == chinese_charset || f.face == u"宋体" || f.face == u"黑体";
}

}  // namespace

QString chinese_family() {
    static const QString family = [] {
        const QString preferred = QStringLiteral("WenQuanYi Micro Hei");
        if (QFontDatabase::hasFamily(preferred)) return preferred;
        const QStringList writing = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        return writing.isEmpty() ? QString() : writing.front();
    }();
    return family;
}

QFont font_for(const layout::font& own, const layout::font& inherited) {
    const layout::font& f = !own.face.empty() ? own
                            : !inherited.face.empty() ? inherited
                                                      : chinese_default;
    QFont font(is_chinese(f) ? chinese_family() : to_qstring(f.face));
    font.setPointSizeF(f.points > 0 ? f.points : chinese_default.points);
    return font;
}

}  // namespace quendo::qt
