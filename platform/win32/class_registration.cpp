/*
 * Finds which file a COM class is registered to, and compares paths by their full long forms.
 * registered_server opens the class's InprocServer32 key, default_text reads and expands its
 * string, and enclosing quotes are stripped afterwards. same_file runs both paths through
 * GetFullPathNameW and then GetLongPathNameW before a case-blind comparison.
 */
#include "platform/win32/class_registration.h"

#include <vector>

#include "platform/win32/filled_text.h"
#include "platform/win32/owned.h"
#include "platform/win32/system_errors.h"
#include "platform/win32/windows_api.h"

namespace quendo::win32 {

namespace {

// The value's text; REG_SZ or REG_EXPAND_SZ, as regsvr32's servers write it.
std::optional<text> default_text(HKEY key) {
    DWORD type = 0, size = 0;
    // A first query without a buffer gives the type and the size in bytes; a missing default value
    // means no server, not an error.
    LSTATUS status = RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (status != ERROR_SUCCESS) raise_system_error(static_cast<DWORD>(status));
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // Room for a terminating zero the value may lack.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1);
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    status = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    if (status != ERROR_SUCCESS) raise_system_error(static_cast<DWORD>(status));
    std::size_t length = size / sizeof(wchar_t);
    while (length > 0 && data[length - 1] == L'\0') --length;
    text value = from_wide(data.data(), length);
    if (type == REG_EXPAND_SZ)
        value = filled_text([&](wchar_t* buffer, DWORD room) {
            // The count includes the terminating zero.
            const DWORD needed = ExpandEnvironmentStringsW(wide(value), buffer, room);
            // On success the zero is taken out of the count, so the length is below room and
            // filled_text accepts it. A buffer that is too small returns a needed size above room,
            // so filled_text retries. A failure gives 0, which becomes an empty text.
            return needed <= room && needed > 0 ? needed - 1 : needed;
        });
    return value;
}

// The full path, with long names where the file is there to tell them.
text full_long_path(const text& path) {
    const text full = filled_text(
        [&](wchar_t* buffer, DWORD room) { return GetFullPathNameW(wide(path), room, buffer, nullptr); });
    // When GetFullPathNameW fails, the path is compared as it was given.
    if (full.empty()) return path;
    const text long_form =
        filled_text([&](wchar_t* buffer, DWORD room) { return GetLongPathNameW(wide(full), buffer, room); });
    return long_form.empty() ? full : long_form;
}

}  // namespace

std::optional<text> registered_server(const text& class_id) {
    registry_key opened;
    const text key = u"CLSID\\" + class_id + u"\\InprocServer32";
    const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, wide(key), 0, KEY_QUERY_VALUE, opened.put());
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (status != ERROR_SUCCESS) raise_system_error(static_cast<DWORD>(status));
    auto server = default_text(opened.get());
    // A path stored inside quotes keeps only what lies between them.
    if (server && server->size() >= 2 && server->front() == u'"' && server->back() == u'"')
        server = server->substr(1, server->size() - 2);
    // An empty value, or one that was only a pair of quotes, counts as no server.
    if (server && server->empty()) return std::nullopt;
    return server;
}

bool same_file(const text& a, const text& b) {
    return equal_ignoring_case(full_long_path(a), full_long_path(b));
}

}  // namespace quendo::win32
