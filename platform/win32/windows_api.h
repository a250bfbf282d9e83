// The one header that includes <windows.h>: Unicode, no min/max macros, and the COM,
// automation and common-control declarations the binding and the front end use.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>
#include <commctrl.h>
#include <oaidl.h>
#include <objbase.h>
#include <oleauto.h>

// The logic names FileSystemObject's DeleteFile; the API is called by its W name.
#undef DeleteFile

#include "platform/text.h"

namespace quendo::win32 {

// UTF-16 texts of the logic and the wide strings of the API are the same code units.
inline const wchar_t* wide(const text& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline text from_wide(const wchar_t* s, std::size_t length) {
    return text(reinterpret_cast<const char16_t*>(s), length);
}
inline text from_wide(const wchar_t* s) { return from_wide(s, wcslen(s)); }

}  // namespace quendo::win32
