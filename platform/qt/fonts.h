// The fonts the layout tables name, as installed fonts. The Chinese faces of the
// designs ("宋体", "黑体", the Chinese character set) are not on a Linux machine: they map to
// an installed font with Chinese glyphs, so that captions render whatever the locale.
#pragma once

#include <QFont>
#include <QString>

#include "platform/layout.h"

namespace quendo::qt {

// The installed family used for the Chinese faces: WenQuanYi Micro Hei when present,
// else the first family that writes Simplified Chinese.
QString chinese_family();

// The font of a control (or form) design, inheriting as layout::font_in_effect says.
QFont font_for(const layout::font& own, const layout::font& inherited = {});

}  // namespace quendo::qt
