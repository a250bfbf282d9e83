// Where a COM class is registered: the in-process server that regsvr32 recorded for it
// under HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32.
#pragma once

#include <optional>

#include "platform/text.h"

namespace quendo::win32 {

// The default value of HKEY_CLASSES_ROOT\CLSID\<class_id>\InprocServer32, its
// environment variables expanded and enclosing quotes dropped; nothing when the class
// has no in-process server. A registry that refuses reading raises its run-time error.
std::optional<text> registered_server(const text& class_id);

// Whether two paths name the same file: their full long forms compared without case.
bool same_file(const text& a, const text& b);

}  // namespace quendo::win32
