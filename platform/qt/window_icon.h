// The utility's window icon, the same on every form: the picture of tools/make_icon.
#pragma once

#include <QIcon>

namespace quendo::qt {

QIcon window_icon();

}  // namespace quendo::qt
