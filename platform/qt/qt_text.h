// Texts of the logic to Qt's and back: both are UTF-16, so nothing is lost.
#pragma once

#include <QString>

#include "platform/text.h"

namespace quendo::qt {

inline QString to_qstring(text_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

inline text from_qstring(const QString& s) { return s.toStdU16String(); }

}  // namespace quendo::qt
